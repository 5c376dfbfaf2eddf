// SPDX-License-Identifier: MIT
// The bulk C functions of each load-time variant, against the model of the C interface: every
// length around the short paths' limits (128 units), every alignment, wide texts at odd
// addresses, one bad unit at every position, white space of every kind, in-place decoding, and
// canary buffers around every output. The bound functions are tested through byteconv.h by the
// unit tests; these are the ones the other CPUs get.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "c_widths.h"
#include "dispatch/variants.h"
#include "guarded_buffer.h"
#include "implementation_list.h"
#include "model.h"
#include "page_edges.h"

namespace implementations {

namespace {

namespace variants = byteconv::kernels::variants;
using byteconv::kernels::Wide;

// One variant's C functions (the library's list of them), picked by text unit.
struct CFunctions : variants::EntryPoints {
  auto encodeOf(char*) const { return hexEncode; }
  auto encodeOf(Wide*) const { return hexEncodeWide; }
  auto decodeOf(const char*) const { return hexDecode; }
  auto decodeOf(const Wide*) const { return hexDecodeWide; }
  auto checkOf(const char*) const { return hexCheck; }
  auto checkOf(const Wide*) const { return hexCheckWide; }
};

// A text of `Unit`s placed `offset` bytes into a byte buffer with canaries around it: a wide
// text at an odd offset lies at an odd address, which the library serves.
template <class Unit>
class PlacedText {
 public:
  PlacedText(const std::vector<unsigned>& codes, std::size_t offset)
      : storage_(offset + codes.size() * sizeof(Unit) + 64, 0xA5), offset_(offset) {
    for (std::size_t at = 0; at < codes.size(); ++at) {
      const auto unit = static_cast<Unit>(codes[at]);
      std::memcpy(storage_.data() + offset + at * sizeof(Unit), &unit, sizeof unit);
    }
  }
  const Unit* data() const { return reinterpret_cast<const Unit*>(storage_.data() + offset_); }
  Unit* data() { return reinterpret_cast<Unit*>(storage_.data() + offset_); }
  unsigned char* bytes() { return storage_.data() + offset_; }

 private:
  std::vector<unsigned char> storage_;
  std::size_t offset_;
};

template <class Unit>
std::vector<unsigned> codesAt(const Unit* text, std::size_t length) {
  std::vector<unsigned> codes(length);
  for (std::size_t at = 0; at < length; ++at) {
    Unit unit;
    std::memcpy(&unit, reinterpret_cast<const unsigned char*>(text) + at * sizeof(Unit),
                sizeof unit);
    codes[at] = static_cast<std::make_unsigned_t<Unit>>(unit);
  }
  return codes;
}

std::vector<unsigned> randomDigits(std::mt19937& rng, std::size_t length) {
  static const char digits[] = "0123456789abcdefABCDEF";
  std::vector<unsigned> codes(length);
  for (auto& code : codes)
    code = static_cast<unsigned char>(digits[rng() % 22]);
  return codes;
}

template <class Unit>
void checkEncode(const CFunctions& c) {
  std::mt19937 rng(7);
  for (std::size_t count = 0; count <= 200; ++count) {
    std::vector<unsigned char> bytes(count);
    for (auto& byte : bytes)
      byte = static_cast<unsigned char>(rng());
    for (unsigned flags = 0; flags < 4; ++flags) {
      const bool lower = (flags & BYTECONV_LOWER) != 0, spaced = (flags & BYTECONV_SPACED) != 0;
      std::string expected = model::hexOf(bytes, spaced);
      if (lower)
        for (char& each : expected)
          each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
      for (std::size_t offset : {0, 1, 3}) {
        const std::size_t units = expected.size();
        GuardedBuffer<unsigned char> out(units * sizeof(Unit), offset);
        auto* text = reinterpret_cast<Unit*>(out.data());
        const std::ptrdiff_t result = c.encodeOf(text)(text, units, bytes.data(), count, flags);
        ASSERT_EQ(result, static_cast<std::ptrdiff_t>(units)) << count << " flags " << flags;
        ASSERT_EQ(codesAt(text, units), codesAt(expected.data(), units))
            << count << " flags " << flags << " offset " << offset;
        ASSERT_TRUE(out.untouchedOutside(0, units * sizeof(Unit))) << count << " flags " << flags;
        if (units == 0) continue;
        GuardedBuffer<unsigned char> small(units * sizeof(Unit), offset);
        auto* cut = reinterpret_cast<Unit*>(small.data());
        EXPECT_EQ(c.encodeOf(cut)(cut, units - 1, bytes.data(), count, flags), BYTECONV_ERR_SPACE);
        ASSERT_TRUE(small.untouched());
      }
    }
  }
}

// Counts whose result would not fit, or whose digits would overflow a size, are refused before
// a byte is read or a unit written, whatever the capacity.
void checkRefusesCountsPastTheSizeLimit(const EntryPoints& entryPoints) {
  const CFunctions c{entryPoints};
  const unsigned char bytes[4] = {1, 2, 3, 4};
  const std::size_t huge[] = {SIZE_MAX / 2 + 3, SIZE_MAX / 3 + 1, PTRDIFF_MAX / 2 + 1, SIZE_MAX};
  for (std::size_t count : huge) {
    for (unsigned flags : {0u, BYTECONV_SPACED}) {
      for (std::size_t capacity : {std::size_t{4}, SIZE_MAX}) {
        GuardedBuffer<char> text(4);
        EXPECT_EQ(c.hexEncode(text.data(), capacity, bytes, count, flags), BYTECONV_ERR_ARGUMENT)
            << count << " flags " << flags << " capacity " << capacity;
        EXPECT_TRUE(text.untouched());
        GuardedBuffer<Wide> wide(4);
        EXPECT_EQ(c.hexEncodeWide(wide.data(), capacity, bytes, count, flags),
                  BYTECONV_ERR_ARGUMENT);
        EXPECT_TRUE(wide.untouched());
      }
    }
  }
}

void checkEncodesAsTheModelAndWritesNothingElse(const EntryPoints& entryPoints) {
  const CFunctions c{entryPoints};
  checkEncode<char>(c);
  checkEncode<Wide>(c);
}

// One call's result, stop and bytes beside the model's; a refusal writes no byte.
template <class Unit>
void expectDecodes(const CFunctions& c, const std::vector<unsigned>& codes, std::size_t offset,
                   unsigned flags, const std::string& what) {
  const model::Decoded expected = model::decodeText(codes, flags);
  const PlacedText<Unit> text(codes, offset);
  std::size_t stop = 12345;
  ASSERT_EQ(c.checkOf(text.data())(text.data(), codes.size(), flags, &stop), expected.result)
      << what;
  ASSERT_EQ(stop, expected.stop) << what;
  const std::size_t capacity = expected.result >= 0 ? expected.bytes.size() : 4;
  GuardedBuffer<unsigned char> out(capacity);
  stop = 12345;
  ASSERT_EQ(c.decodeOf(text.data())(out.data(), capacity, text.data(), codes.size(), flags, &stop),
            expected.result)
      << what;
  ASSERT_EQ(stop, expected.stop) << what;
  if (expected.result < 0) {
    ASSERT_TRUE(out.untouched()) << what;
    return;
  }
  ASSERT_EQ(std::vector<unsigned char>(out.data(), out.data() + capacity), expected.bytes) << what;
  ASSERT_TRUE(out.untouchedOutside(0, capacity)) << what;
  if (capacity == 0) return;
  GuardedBuffer<unsigned char> small(capacity - 1);
  ASSERT_EQ(c.decodeOf(text.data())(small.data(), capacity - 1, text.data(), codes.size(), flags,
                                    nullptr),
            BYTECONV_ERR_SPACE)
      << what;
  ASSERT_TRUE(small.untouched()) << what;
}

// Units that are no digit, some of them a digit's code plus a multiple of 0x100 in wide text.
template <class Unit>
std::vector<unsigned> badUnits() {
  std::vector<unsigned> units{0, '/', ':', '@', 'G', '`', 'g', ' ', 0x80, 0xB0, 0xFF};
  if (sizeof(Unit) == 2) units.insert(units.end(), {0x130, 0x141, 0x8030, 0xFF10, 0xFF66});
  return units;
}

template <class Unit>
void checkDecode(const CFunctions& c) {
  std::mt19937 rng(11);
  for (std::size_t length = 0; length <= 300; ++length) {
    const std::vector<unsigned> digits = randomDigits(rng, length);
    for (std::size_t offset : {0, 1, 2, 5})
      for (unsigned flags : {0u, BYTECONV_SKIP_SPACE})
        expectDecodes<Unit>(c, digits, offset, flags, "length " + std::to_string(length));
    if (length > 140 || length == 0) continue;
    const std::vector<unsigned> bad = badUnits<Unit>();
    for (std::size_t at = 0; at < length; ++at) {
      std::vector<unsigned> codes = digits;
      codes[at] = bad[(at + length) % bad.size()];
      const unsigned flags[] = {0, BYTECONV_SKIP_SPACE, BYTECONV_SKIP_NON_DIGITS};
      expectDecodes<Unit>(c, codes, length % 3, flags[at % 3],
                          "bad unit " + std::to_string(codes[at]) + " at " + std::to_string(at) +
                              " of " + std::to_string(length));
    }
  }
}

void checkDecodesAndChecksAsTheModel(const EntryPoints& entryPoints) {
  const CFunctions c{entryPoints};
  checkDecode<char>(c);
  checkDecode<Wide>(c);
}

void checkSkipsWhiteSpaceOfEveryKind(const EntryPoints& entryPoints) {
  const CFunctions c{entryPoints};
  std::mt19937 rng(5);
  const char spaces[] = " \t\n\v\f\r";
  for (std::size_t length = 1; length <= 200; ++length) {
    std::vector<unsigned> codes = randomDigits(rng, length);
    for (std::size_t at = 0; at < length; at += 1 + rng() % 7)
      codes[at] = static_cast<unsigned char>(spaces[rng() % 6]);
    expectDecodes<char>(c, codes, 0, BYTECONV_SKIP_SPACE, "spaced " + std::to_string(length));
    expectDecodes<Wide>(c, codes, 1, BYTECONV_SKIP_SPACE, "spaced " + std::to_string(length));
    expectDecodes<char>(c, codes, 0, 0, "not skipped " + std::to_string(length));
    expectDecodes<Wide>(c, codes, 1, BYTECONV_SKIP_NON_DIGITS,
                        "spaced, all skipped " + std::to_string(length));
  }
}

// Texts with other units skipped, long enough to be decoded a few thousand units at a time: a
// chunk's odd digit pairs with the next chunk's first, and each chunk's bytes follow the last's.
void checkSkipsNonDigitsAcrossChunks(const EntryPoints& entryPoints) {
  const CFunctions c{entryPoints};
  std::mt19937 rng(29);
  for (std::size_t length : {4095, 4096, 4097, 8192, 9001}) {
    // One unit in about `density` is a digit; at 1, all but the last: chunks of digits alone.
    for (unsigned density : {1u, 2u, 3u}) {
      std::vector<unsigned> codes = randomDigits(rng, length);
      if (density == 1) codes.back() = ':';
      std::size_t digits = 0;
      for (unsigned& code : codes) {
        if (rng() % density != 0) code = static_cast<unsigned char>(":- g\x7f"[rng() % 5]);
        digits += model::isHexDigit(code);
      }
      if (digits % 2 != 0) codes.push_back('0');
      const std::string what =
          std::to_string(length) + " units, density " + std::to_string(density);
      expectDecodes<char>(c, codes, 0, BYTECONV_SKIP_NON_DIGITS, what);
      expectDecodes<Wide>(c, codes, 1, BYTECONV_SKIP_NON_DIGITS, what);
    }
  }
}

// The bytes written into the text's own memory are those the text encodes.
void checkDecodesInPlace(const EntryPoints& entryPoints) {
  const CFunctions c{entryPoints};
  std::mt19937 rng(3);
  for (std::size_t length = 0; length <= 300; length += 2) {
    const std::vector<unsigned> codes = randomDigits(rng, length);
    const model::Decoded expected = model::decodeText(codes, 0);
    PlacedText<char> text(codes, 0);
    ASSERT_EQ(c.hexDecode(text.bytes(), length, text.data(), length, 0, nullptr), expected.result);
    ASSERT_EQ(std::vector<unsigned char>(text.bytes(), text.bytes() + length / 2), expected.bytes)
        << length;
  }
}

// The wide decode into the text's own memory, at an even and an odd address.
void checkDecodesWideInPlace(const EntryPoints& entryPoints) {
  std::mt19937 rng(67);
  for (std::size_t length = 0; length <= 300; length += 2) {
    const std::vector<unsigned> codes = randomDigits(rng, length);
    const model::Decoded expected = model::decodeText(codes, 0);
    for (std::size_t offset : {0, 1}) {
      PlacedText<Wide> text(codes, offset);
      ASSERT_EQ(entryPoints.hexDecodeWide(text.bytes(), length, text.data(), length, 0, nullptr),
                expected.result)
          << length << " at " << offset;
      ASSERT_EQ(std::vector<unsigned char>(text.bytes(), text.bytes() + length / 2), expected.bytes)
          << length << " at " << offset;
    }
  }
}

// Texts and outputs against an inaccessible page on either side, at every alignment and, for wide
// text, odd addresses, with white space and without: a function that reads before the text or
// past its end, or writes outside its output, faults; the results are the model's.
template <class Unit>
void checkAtPageEdges(const CFunctions& c) {
  GuardedPage page, outPage;
  ASSERT_TRUE(page.usable() && outPage.usable());
  std::mt19937 rng(71);
  for (std::size_t length = 0; length <= 300; length += 1 + length / 16) {
    std::vector<unsigned> codes = randomDigits(rng, length);
    for (std::size_t at = 0; at < length && length % 2 == 1; at += 1 + rng() % 5)
      codes[at] = static_cast<unsigned char>(" \t\n\v\f\r"[rng() % 6]);
    const std::vector<Unit> units = unitsAt<Unit>(PlacedText<Unit>(codes, 0).data(), length);
    for (unsigned flags : {0u, BYTECONV_SKIP_SPACE}) {
      const model::Decoded expected = model::decodeText(codes, flags);
      const std::size_t capacity = expected.bytes.size();
      forEachPageEdge(page, length * sizeof(Unit), [&](unsigned char* at) {
        const Unit* text = placeUnits(at, units);
        std::size_t stop = 12345;
        ASSERT_EQ(c.checkOf(text)(text, length, flags, &stop), expected.result) << length;
        ASSERT_EQ(stop, expected.stop) << length;
        std::vector<unsigned char> bytes(capacity + 1);
        ASSERT_EQ(c.decodeOf(text)(bytes.data(), capacity, text, length, flags, &stop),
                  expected.result)
            << length << " flags " << flags;
        bytes.pop_back();
        if (expected.result < 0) return;
        ASSERT_EQ(bytes, expected.bytes) << length << " flags " << flags;
      });
      if (expected.result < 0) continue;
      forEachPageEdge(outPage, capacity, [&](unsigned char* out) {
        const CanariesAround canaries(outPage, out, capacity);
        ASSERT_EQ(c.decodeOf(units.data())(out, capacity, units.data(), length, flags, nullptr),
                  expected.result)
            << length;
        ASSERT_EQ(std::vector<unsigned char>(out, out + capacity), expected.bytes) << length;
        ASSERT_TRUE(canaries.untouched()) << length;
      });
    }
    const std::vector<unsigned char> bytes = c_widths::randomBytes(rng, length / 3);
    for (unsigned flags = 0; flags < 4; ++flags) {
      std::string expected = model::hexOf(bytes, (flags & BYTECONV_SPACED) != 0);
      if ((flags & BYTECONV_LOWER) != 0) expected = c_widths::lowered(expected);
      const std::vector<Unit> digits = c_widths::unitsOf<Unit>(expected);
      forEachPageEdge(outPage, digits.size() * sizeof(Unit), [&](unsigned char* at) {
        const CanariesAround canaries(outPage, at, digits.size() * sizeof(Unit));
        auto* text = reinterpret_cast<Unit*>(at);
        ASSERT_EQ(c.encodeOf(text)(text, digits.size(), bytes.data(), bytes.size(), flags),
                  static_cast<std::ptrdiff_t>(digits.size()))
            << bytes.size() << " flags " << flags;
        ASSERT_EQ(unitsAt<Unit>(at, digits.size()), digits) << bytes.size() << " flags " << flags;
        ASSERT_TRUE(canaries.untouched()) << bytes.size() << " flags " << flags;
      });
    }
  }
}

void checkAtPageEdges(const EntryPoints& entryPoints) {
  const CFunctions c{entryPoints};
  checkAtPageEdges<char>(c);
  checkAtPageEdges<Wide>(c);
}

}  // namespace

std::vector<Operation> cFunctionOperations() {
  return {
      ofEntryPoints("CEncodeCountLimits", checkRefusesCountsPastTheSizeLimit, false),
      ofEntryPoints("CEncode", checkEncodesAsTheModelAndWritesNothingElse, false),
      ofEntryPoints("CDecodeAndCheck", checkDecodesAndChecksAsTheModel, false),
      ofEntryPoints("CWhiteSpaceOfEveryKind", checkSkipsWhiteSpaceOfEveryKind, false),
      ofEntryPoints("CNonDigitsAcrossChunks", checkSkipsNonDigitsAcrossChunks, false),
      ofEntryPoints("CDecodeInPlace", checkDecodesInPlace, false),
      ofEntryPoints("CWideDecodeInPlace", checkDecodesWideInPlace, false),
      ofEntryPoints("CAtPageEdges", checkAtPageEdges, false),
  };
}

}  // namespace implementations
