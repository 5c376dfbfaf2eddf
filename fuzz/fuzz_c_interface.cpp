// SPDX-License-Identifier: MIT
// The C interface, both widths, any flags, capacities and null pointers: check and decode
// against the model in result, stop and every byte (guards included), nothing written on an
// error, decoding in place, encode against the model; the same for one of the variants the CPU
// runs; and the C interface's kernels of one vector table against the scalar ones on the same
// text and bytes.
#include <byteconv.h>

#include <algorithm>
#include <cstring>

#include "fuzz_support.h"
#include "impl/kernels.h"
#include "model.h"

namespace {

using byteconv::kernels::Kernels;
using byteconv::kernels::SpacedScan;
using fuzz::Wide;

// The functions under test: the bound ones, or those of `variant` where it is set.
const fuzz::Variant* variant = nullptr;

// The overloads let the templates below use one name for both text widths: the pointer type picks
// the overload. `variant` is read at the time of the call, so it must be set before a check runs.
std::ptrdiff_t decode(unsigned char* b, std::size_t cap, const char* t, std::size_t n, unsigned f,
                      std::size_t* stop) {
  return variant ? variant->hexDecode(b, cap, t, n, f, stop)
                 : byteconv_hex_decode(b, cap, t, n, f, stop);
}
std::ptrdiff_t decode(unsigned char* b, std::size_t cap, const Wide* t, std::size_t n, unsigned f,
                      std::size_t* stop) {
  return variant ? variant->hexDecodeWide(b, cap, t, n, f, stop)
                 : byteconv_hex_decode16(b, cap, t, n, f, stop);
}
std::ptrdiff_t check(const char* t, std::size_t n, unsigned f, std::size_t* stop) {
  return variant ? variant->hexCheck(t, n, f, stop) : byteconv_hex_check(t, n, f, stop);
}
std::ptrdiff_t check(const Wide* t, std::size_t n, unsigned f, std::size_t* stop) {
  return variant ? variant->hexCheckWide(t, n, f, stop) : byteconv_hex_check16(t, n, f, stop);
}
std::ptrdiff_t encode(char* t, std::size_t cap, const unsigned char* b, std::size_t n, unsigned f) {
  return variant ? variant->hexEncode(t, cap, b, n, f) : byteconv_hex_encode(t, cap, b, n, f);
}
std::ptrdiff_t encode(Wide* t, std::size_t cap, const unsigned char* b, std::size_t n, unsigned f) {
  return variant ? variant->hexEncodeWide(t, cap, b, n, f) : byteconv_hex_encode16(t, cap, b, n, f);
}

// Goes through the unsigned type of the same width: where char is signed, a byte such as 0xE9
// would otherwise reach the model as 0xFFFFFFE9.
template <class Unit>
std::vector<unsigned> codesOf(const Unit* text, std::size_t length) {
  std::vector<unsigned> codes;
  for (std::size_t i = 0; i < length; ++i)
    codes.push_back(static_cast<std::make_unsigned_t<Unit>>(text[i]));
  return codes;
}

// The capacity is the number told to the function under test; the buffer behind it can be smaller.
struct Call {
  unsigned flags;
  std::size_t capacity;
  bool nullText, nullBytes;
};

// Builds the expected outcome in the order in which errors outrank one another: bad flags or null
// text, for check and decode alike, then null output and too little room, which concern decode
// alone.
template <class Unit>
void checkDecode(const Unit* text, std::size_t length, const Call& call) {
  const bool flagsOk =
      (call.flags & ~unsigned{BYTECONV_SKIP_SPACE | BYTECONV_SKIP_NON_DIGITS}) == 0;
  const bool textOk = !call.nullText || length == 0;
  model::Decoded expected = model::decodeText(codesOf(text, length), call.flags);
  if (!flagsOk || !textOk) expected = {BYTECONV_ERR_ARGUMENT, 0, {}};
  // A start value that shows whether the call stored a stop: an argument error must store 0, so
  // leaving the variable alone fails the comparison.
  std::size_t stop = 12345;
  const Unit* input = call.nullText ? nullptr : text;
  fuzz::check(check(input, length, call.flags, &stop) == expected.result, "check result");
  fuzz::check(stop == expected.stop, "check stop");

  // Null output outranks even an error in the text, and the result, no longer above 0, then skips
  // the test for room. With valid pointers, 6 digits and a capacity of 2 give BYTECONV_ERR_SPACE,
  // while 3 is enough.
  if (call.nullBytes && call.capacity != 0) expected = {BYTECONV_ERR_ARGUMENT, 0, {}};
  if (expected.result > 0 && call.capacity < expected.bytes.size())
    expected = {BYTECONV_ERR_SPACE, 0, {}};
  // Two digits make one byte, so `length` bytes hold any result: a capacity of 4000 for 10 units
  // allocates 10 bytes.
  GuardedBuffer<unsigned char> out(std::min<std::size_t>(call.capacity, length));
  stop = 12345;
  const std::ptrdiff_t result = decode(call.nullBytes ? nullptr : out.data(), call.capacity, input,
                                       length, call.flags, &stop);
  fuzz::check(result == expected.result, "decode result");
  fuzz::check(stop == expected.stop, "decode stop");
  // An error counts as 0 bytes written, so the last check then demands that the whole buffer is
  // unchanged.
  const std::size_t written = result > 0 ? static_cast<std::size_t>(result) : 0;
  fuzz::check(std::equal(out.data(), out.data() + written, expected.bytes.begin()), "decode bytes");
  fuzz::check(out.untouchedOutside(0, written), "decode wrote outside its result");
}

// Into the text's own memory, or a few bytes before it: the bytes a separate decode gives.
template <class Unit>
void checkDecodeInPlace(const Unit* text, std::size_t length, unsigned flags, std::size_t before) {
  const model::Decoded expected = model::decodeText(codesOf(text, length), flags);
  // Refused calls have no bytes to compare here; checkDecode covers their results.
  if (expected.result < 0 ||
      (flags & ~unsigned{BYTECONV_SKIP_SPACE | BYTECONV_SKIP_NON_DIGITS}) != 0)
    return;
  // Rounds up to whole units so that the text stays aligned: with two-byte units a `before` of 3
  // gives a lead of 4, and the output starts at memory[1].
  const std::size_t lead = (before + sizeof(Unit) - 1) / sizeof(Unit) * sizeof(Unit);
  // The extra byte keeps the vector from being empty when there is neither text nor lead.
  std::vector<unsigned char> memory(lead + length * sizeof(Unit) + 1, 0xA5);
  if (length != 0) std::memcpy(memory.data() + lead, text, length * sizeof(Unit));
  // Output byte i lies at or ahead of the digits it is made from, so it may replace digits already
  // read. A decoder that stores over digits it has yet to load fails the comparison below.
  unsigned char* out = memory.data() + lead - before;
  const auto* units = reinterpret_cast<const Unit*>(memory.data() + lead);
  // The capacity is exactly the size of the result, and the null stop checks that a caller may
  // leave it out.
  fuzz::check(decode(out, expected.bytes.size(), units, length, flags, nullptr) == expected.result,
              "in-place decode result");
  fuzz::check(std::equal(expected.bytes.begin(), expected.bytes.end(), out), "in-place bytes");
}

template <class Unit>
void checkEncode(const unsigned char* bytes, std::size_t count, const Call& call) {
  const bool spaced = (call.flags & BYTECONV_SPACED) != 0;
  std::string expected = model::hexOf(std::vector<unsigned char>(bytes, bytes + count), spaced);
  // Characters from 'A' up move by 32, so 'F' (70) becomes 'f' (102); digits and spaces have
  // smaller codes and stay.
  if ((call.flags & BYTECONV_LOWER) != 0) {
    for (char& c : expected)
      c = static_cast<char>(c >= 'A' ? c + ('a' - 'A') : c);
  }
  std::ptrdiff_t result = static_cast<std::ptrdiff_t>(expected.size());
  const bool flagsOk = (call.flags & ~unsigned{BYTECONV_LOWER | BYTECONV_SPACED}) == 0;
  // Argument errors outrank lack of room. Null text with capacity 0 is allowed: it gives 0 for no
  // bytes and BYTECONV_ERR_SPACE for some. No terminator is counted, so 3 bytes without spaces fit
  // a capacity of 6 but not 5.
  if (!flagsOk || (call.nullText && call.capacity != 0) || (call.nullBytes && count != 0)) {
    result = BYTECONV_ERR_ARGUMENT;
  } else if (call.capacity < expected.size()) {
    result = BYTECONV_ERR_SPACE;
  }
  // Has at most 8 units more than the text, however large the capacity, so that a write after the
  // text lands in the spare units or the guards.
  GuardedBuffer<Unit> out(std::min(call.capacity, expected.size() + 8));
  fuzz::check(encode(call.nullText ? nullptr : out.data(), call.capacity,
                     call.nullBytes ? nullptr : bytes, count, call.flags) == result,
              "encode result");
  const std::size_t written = result > 0 ? static_cast<std::size_t>(result) : 0;
  for (std::size_t i = 0; i < written; ++i)
    fuzz::check(out.data()[i] == static_cast<Unit>(expected[i]), "encode text");
  fuzz::check(out.untouchedOutside(0, written), "encode wrote outside its result");
}

// The vector tables the CPU supports.
std::vector<const Kernels*> vectorTables() {
  std::vector<const Kernels*> tables;
  const auto list = byteconv::kernels::supportedKernels();
  for (std::size_t i = 0; i < list.count; ++i) {
    if (list.tables[i] != &byteconv::kernels::scalarKernels()) tables.push_back(list.tables[i]);
  }
  return tables;
}

// One of them for an input of `size` bytes, as fuzz::variantFor() picks a variant: each input
// checks one table, and the inputs of every size reach them all.
const Kernels* vectorTableFor(std::size_t size) {
  // Halving gives an even length and the odd one after it the same table: with three tables, 4 and
  // 5 take the third, 6 and 7 the first. Without it, two tables would split the lengths by parity.
  static const std::vector<const Kernels*> tables = vectorTables();
  return tables.empty() ? nullptr : tables[size / 2 % tables.size()];
}

template <class Unit>
void checkTables(const Unit* text, std::size_t length, const unsigned char* bytes,
                 std::size_t count) {
  using namespace byteconv::kernels;  // the fields of a table by text unit
  const Kernels& scalar = scalarKernels();
  const std::size_t bad = findNotDigitOf(scalar, text)(text, length);
  const SpacedScan scan = scanSpacedOf(scalar, text)(text, length);
  // The spaced decoders are handed only text that the scan accepted to its end with an even number
  // of digits: "12 34" has stop 5 and 4 digits, so 2 bytes, while "12 3" is left out.
  const bool decodable = scan.stop == length && scan.digits % 2 == 0;
  std::vector<unsigned char> expected(scan.digits / 2), actual(scan.digits / 2);
  if (decodable) decodeSpacedOf(scalar, text)(text, length, expected.data());
  // Three units a byte are enough for both forms. Both vectors start as zeros and go through the
  // same calls, so comparing them whole also shows a stray unit after the text.
  std::vector<Unit> encoded(3 * count + 1), vectorEncoded(3 * count + 1);
  if (const Kernels* table = vectorTableFor(length)) {
    fuzz::check(
        countDigitsOf(*table, text)(text, length) == countDigitsOf(scalar, text)(text, length),
        "vector digit count differs from the scalar one");
    fuzz::check(findNotDigitOf(*table, text)(text, length) == bad,
                "vector digit search differs from the scalar one");
    const SpacedScan vectorScan = scanSpacedOf(*table, text)(text, length);
    fuzz::check(vectorScan.stop == scan.stop && vectorScan.digits == scan.digits,
                "vector white-space scan differs from the scalar one");
    if (decodable) {
      decodeSpacedOf(*table, text)(text, length, actual.data());
      fuzz::check(actual == expected, "vector spaced decode differs from the scalar one");
    }
    for (bool lower : {false, true}) {
      encodeDigitsOf(scalar, encoded.data())(bytes, count, encoded.data(), lower);
      encodeDigitsOf(*table, encoded.data())(bytes, count, vectorEncoded.data(), lower);
      fuzz::check(encoded == vectorEncoded, "vector encode differs from the scalar one");
      // The spaced kernels are compared on at least one byte; the plain ones run on an empty input
      // too.
      if (count == 0) continue;
      encodeSpacedDigitsOf(scalar, encoded.data())(bytes, count, encoded.data(), lower);
      encodeSpacedDigitsOf(*table, encoded.data())(bytes, count, vectorEncoded.data(), lower);
      fuzz::check(encoded == vectorEncoded, "vector spaced encode differs from the scalar one");
    }
  }
}

// `storage` must hold at least its terminator, or size() - 1 would wrap around to a huge length.
// Zeros inside the text count as ordinary units, since the length is passed along.
template <class Unit>
void checkAll(const std::vector<Unit>& storage, const Call& call, std::size_t before) {
  const std::size_t length = storage.size() - 1;  // without the terminator fuzz_support adds
  checkDecode(storage.data(), length, call);
  checkDecodeInPlace(storage.data(), length, call.flags, before);
}

}  // namespace

// Input: flags (1 byte), capacity (4 bytes), a byte of switches, then the text, which is also
// the bytes to encode.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const unsigned flags = size > 0 ? data[0] : 0;
  if (size > 0) ++data, --size;
  // takeInt() can return a negative number: -1 becomes 4294967295 here and 4095 after the
  // remainder below.
  const auto capacity = static_cast<std::size_t>(static_cast<unsigned>(fuzz::takeInt(data, size)));
  const std::uint8_t switches = size > 0 ? data[0] : 0;
  if (size > 0) ++data, --size;
  // The mask keeps bits 0 to 3 and bit 7 of the flags. Switches of 0x0E mean real text, null bytes
  // and a `before` of 3.
  const Call call{flags & 0x8F, capacity % 4096, (switches & 1) != 0, (switches & 2) != 0};
  const std::size_t before = switches >> 2 & 7;
  const std::vector<char> narrow = fuzz::narrowText(data, size);
  const std::vector<Wide> wide = fuzz::wideText(data, size);
  // The cast gives both entries one type, which the braced list needs.
  for (const fuzz::Variant* each :
       {static_cast<const fuzz::Variant*>(nullptr), fuzz::variantFor(size)}) {
    variant = each;
    checkAll(narrow, call, before);
    checkAll(wide, call, before);
    checkEncode<char>(data, size, call);
    checkEncode<Wide>(data, size, call);
    // Without a variant the second pass would only repeat the first.
    if (fuzz::variantFor(size) == nullptr) break;
  }
  variant = nullptr;
  // Outside the loop, as the tables do not depend on `variant`. Wide text can be shorter than
  // narrow, 0xFE making one unit of three bytes, so the two calls may pick different tables.
  checkTables(narrow.data(), narrow.size() - 1, data, size);
  checkTables(wide.data(), wide.size() - 1, data, size);
  return 0;
}
