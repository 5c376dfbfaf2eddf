// SPDX-License-Identifier: MIT
// toByteArray, both widths, on any text with fuzzed capacities and null pointers: results against
// the scalar scan, every byte of the array (guards included) against the scalar decoder, nothing
// written when refused, and every vector kernel against the scalar one.
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>

#include <algorithm>
#include <cstring>

#include "fuzz_support.h"
#include "widths.h"

namespace {

using fuzz::Wide;

// The members under test: the bound ones, or those of `variant` where it is set.
const fuzz::Variant* variant = nullptr;

// Both overloads read `variant` when called, so the same templates test a bound member or a
// variant's, depending on what the entry point assigned last.
int decode(const char* text, unsigned char* b, int cap) {
  return variant ? variant->toByteArray(text, b, cap) : CUtilHexStr::toByteArray(text, b, cap);
}
int decode(const Wide* text, unsigned char* b, int cap) {
  return variant ? variant->toByteArrayWide(text, b, cap)
                 : CUtilHexWcStr::toByteArray(text, b, cap);
}

// `text` must be a real zero-terminated text even when nullText is set: the scalar scan reads it,
// and the vector kernels are checked on it whatever the other arguments are.
template <class Unit>
void checkDecode(const Unit* text, int capacity, bool nullText, bool nullBytes) {
  std::size_t length = 0;
  const bool hex = byteconv::kernels::scanOf(fuzz::scalar(), text)(text, length);
  const bool refused = nullText || !hex || nullBytes || capacity < 0;
  // A small capacity shortens the result instead of refusing the call: 10 digits give 3 bytes with
  // capacity 3 and 5 with capacity 100. A negative capacity counts as refused, so it does not
  // reach the cast, which would make it huge.
  const std::size_t pairs = refused ? 0 : std::min(length / 2, static_cast<std::size_t>(capacity));

  // Exactly as large as the result, so one byte too many falls into the guards.
  GuardedBuffer<unsigned char> out(pairs);
  const int result = decode(nullText ? nullptr : text, nullBytes ? nullptr : out.data(), capacity);
  if (refused) {
    fuzz::check(result == -1, "refused decode returned a count");
    fuzz::check(out.untouched(), "refused decode wrote");
  } else {
    fuzz::check(result == static_cast<int>(pairs), "decode returned the wrong count");
    GuardedBuffer<unsigned char> expected(pairs);
    byteconv::kernels::decodeOf(fuzz::scalar(), text)(text, pairs, expected.data());
    fuzz::check(out.sameAs(expected), "decode differs from the scalar kernel");
  }

  for (const fuzz::Kernels* kernel : fuzz::vectorKernels()) {
    std::size_t vectorLength = 0;
    const bool vectorHex = byteconv::kernels::scanOf(*kernel, text)(text, vectorLength);
    // Lengths are compared for hex text alone; what a scan leaves there for other text does not
    // matter.
    fuzz::check(vectorHex == hex && (!hex || vectorLength == length),
                "vector scan differs from the scalar scan");
    if (!hex) continue;
    GuardedBuffer<unsigned char> expected(length / 2), actual(length / 2);
    byteconv::kernels::decodeOf(fuzz::scalar(), text)(text, length / 2, expected.data());
    byteconv::kernels::decodeOf(*kernel, text)(text, length / 2, actual.data());
    fuzz::check(actual.sameAs(expected), "vector decode differs from the scalar kernel");
  }
}

// The member and every vector kernel decoding into the text's own memory, or into memory that
// starts `before` bytes ahead of it, give the bytes the scalar kernel writes to another array.
template <class Unit>
void checkDecodeInPlace(const std::vector<Unit>& text, std::size_t before, int capacity) {
  std::size_t length = 0;
  if (!byteconv::kernels::scanOf(fuzz::scalar(), text.data())(text.data(), length)) return;
  const std::size_t pairs = capacity < 0 ? 0 : std::min(length / 2, std::size_t(capacity));
  std::vector<unsigned char> expected(length / 2);
  byteconv::kernels::decodeOf(fuzz::scalar(), text.data())(text.data(), length / 2,
                                                           expected.data());
  // Rounds up to whole units to keep the text aligned: a `before` of 3 with two-byte units gives 4
  // - 4 % 2 = 4, and the output starts at memory[1].
  const std::size_t lead = before + sizeof(Unit) - 1 - (before + sizeof(Unit) - 1) % sizeof(Unit);
  const std::size_t size = lead + text.size() * sizeof(Unit);
  // Decoding overwrites the text, so it is placed anew for each run. The size stays the same, so
  // assign() keeps its storage after the first call and `out`, computed once below, stays valid; a
  // growing size could leave it dangling.
  auto placeText = [&](std::vector<unsigned char>& memory) {
    memory.assign(size, 0xA5);
    std::memcpy(memory.data() + lead, text.data(), text.size() * sizeof(Unit));
    return reinterpret_cast<Unit*>(memory.data() + lead);
  };
  std::vector<unsigned char> memory;
  Unit* digits = placeText(memory);
  unsigned char* out = memory.data() + lead - before;
  const int result = decode(digits, out, capacity);
  fuzz::check(result == (capacity < 0 ? -1 : static_cast<int>(pairs)), "in-place decode count");
  fuzz::check(std::equal(out, out + pairs, expected.begin()), "in-place decode differs");
  // At most one byte lies there: the rounding leaves one for wide text with an odd `before`, and
  // none otherwise.
  fuzz::check(std::all_of(memory.begin(), memory.begin() + lead - before,
                          [](unsigned char b) { return b == 0xA5; }),
              "in-place decode wrote before its output");
  for (const fuzz::Kernels* kernel : fuzz::vectorKernels()) {
    digits = placeText(memory);
    // The kernel takes a number of pairs and decodes the whole text, while the member above may
    // stop earlier at the capacity.
    byteconv::kernels::decodeOf(*kernel, digits)(digits, length / 2, out);
    fuzz::check(std::equal(expected.begin(), expected.end(), out),
                "vector in-place decode differs from the scalar kernel");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Any int can come out, negative ones included. The flags byte that follows holds the null
  // switches in bits 0 and 1, `before` in bits 2 to 4 and the odd offset in bits 5 to 7.
  const int capacity = fuzz::takeInt(data, size);
  const std::uint8_t flags = size > 0 ? data[0] : 0;
  if (size > 0) ++data, --size;
  const bool nullText = flags & 1, nullBytes = flags & 2;
  const std::vector<char> narrow = fuzz::narrowText(data, size);
  variant = fuzz::variantFor(size);
  if (variant != nullptr) checkDecode(narrow.data(), capacity, nullText, nullBytes);
  variant = nullptr;
  checkDecode(narrow.data(), capacity, nullText, nullBytes);
  const std::vector<fuzz::Wide> wide = fuzz::wideText(data, size);
  checkDecode(wide.data(), capacity, nullText, nullBytes);
  // The same wide text at an odd address, as from a packed buffer.
  std::vector<unsigned char> memory;
  // The offset runs over the odd numbers from 1 to 15: flags of 0xE0 give 1 + 2 * 7 = 15.
  checkDecode(placedAt(memory, 1 + 2 * (flags >> 5), wide), capacity, nullText, nullBytes);
  variant = fuzz::variantFor(size);
  if (variant != nullptr) {
    checkDecode(wide.data(), capacity, nullText, nullBytes);
    checkDecodeInPlace(fuzz::narrowText(data, size), flags >> 2 & 7, capacity);
  }
  // Must come before the two calls below, which test the bound members. The variant's own in-place
  // run above covers narrow text alone.
  variant = nullptr;
  const std::size_t before = flags >> 2 & 7;
  checkDecodeInPlace(fuzz::narrowText(data, size), before, capacity);
  checkDecodeInPlace(fuzz::wideText(data, size), before, capacity);
  return 0;
}
