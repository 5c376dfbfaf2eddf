// SPDX-License-Identifier: MIT
// The C interface of byteconv.h, both widths, point by point of its contract: results and stops
// against an independent model, canaries around every output, errors in their order, texts that
// end at an inaccessible page, and decoding in place.
#include <byteconv.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "c_widths.h"
#include "guard_page.h"
#include "guarded_buffer.h"
#include "model.h"

namespace {

using namespace c_widths;

// Runs the C functions in the narrow and the wide width through one set of typed tests and
// compares them with the model's results. The width type supplies the unit and the encode, decode
// and check calls, so each typed test body is written once. A test usually builds a text, asks the
// model for result, stop and bytes, calls the library on guarded memory and then looks at the
// canaries. Generators have fixed seeds and are local to their test, so tests share no state and
// can run in any order. A last, untyped test covers the messages and the version.
template <class Width>
class CInterfaceTest : public ::testing::Test {};
using Widths = ::testing::Types<Narrow8, Wide16>;
TYPED_TEST_SUITE(CInterfaceTest, Widths, WidthName);

// The four combinations of the two flags that encode accepts; other bits are refused, as the next
// test shows.
constexpr unsigned kAllEncodeFlags[] = {0, BYTECONV_LOWER, BYTECONV_SPACED,
                                        BYTECONV_LOWER | BYTECONV_SPACED};

// Every count up to a few hundred in an output of exactly the result's size: the model's text,
// no terminator, nothing outside; one unit less is ERR_SPACE and writes nothing.
TYPED_TEST(CInterfaceTest, EncodeWritesExactlyTheModelText) {
  using Unit = typename TypeParam::Unit;
  std::mt19937 rng(3);
  for (std::size_t count = 0; count <= 300; ++count) {
    const std::vector<unsigned char> bytes = randomBytes(rng, count);
    for (unsigned flags : kAllEncodeFlags) {
      std::string expected = model::hexOf(bytes, (flags & BYTECONV_SPACED) != 0);
      if (flags & BYTECONV_LOWER) expected = lowered(expected);
      // The buffer has exactly the result's size, so a terminator or a store rounded up to a whole
      // vector lands on a canary.
      GuardedBuffer<Unit> out(expected.size());
      ASSERT_EQ(TypeParam::encode(out.data(), expected.size(), bytes.data(), count, flags),
                static_cast<std::ptrdiff_t>(expected.size()))
          << count << " flags " << flags;
      ASSERT_EQ(std::vector<Unit>(out.data(), out.data() + expected.size()),
                unitsOf<Unit>(expected))
          << count << " flags " << flags;
      ASSERT_TRUE(out.untouchedOutside(0, expected.size())) << count << " flags " << flags;
      // No bytes give an empty text, and the size less one below would wrap around to SIZE_MAX.
      if (count == 0) continue;
      GuardedBuffer<Unit> small(expected.size() - 1);
      ASSERT_EQ(TypeParam::encode(small.data(), expected.size() - 1, bytes.data(), count, flags),
                BYTECONV_ERR_SPACE);
      ASSERT_TRUE(small.untouched());
    }
  }
}

// Each case isolates one reason for refusal, or shows that a null pointer is accepted when its
// size is 0. The array has three bytes, so the calls with a huge count must be refused before
// anything is read.
TYPED_TEST(CInterfaceTest, EncodeRefusesBadArgumentsWritingNothing) {
  using Unit = typename TypeParam::Unit;
  const unsigned char bytes[] = {0x01, 0xAB, 0xFF};
  // The smallest count whose digits exceed PTRDIFF_MAX: with 64 bits it is 2^62, and twice that is
  // 2^63. The spaced case uses huge / 3 * 2 + 1, the smallest count for which 3n - 1 reaches 2^63;
  // without spaces its result would still fit.
  const std::size_t huge = static_cast<std::size_t>(PTRDIFF_MAX) / 2 + 1;
  struct Case {
    // Replaces the output pointer by null. With a capacity of 0 that is no argument error, so
    // three bytes then give ERR_SPACE.
    bool nullText;
    std::size_t capacity;
    bool nullBytes;
    std::size_t count;
    // The refused ones are a flag of the decoder, the lone bit 8 and the topmost bit, so unknown
    // bits are covered at both ends.
    unsigned flags;
    std::ptrdiff_t result;
  } cases[] = {
      {false, 9, false, 3, BYTECONV_SKIP_SPACE, BYTECONV_ERR_ARGUMENT},
      {false, 9, false, 3, 8, BYTECONV_ERR_ARGUMENT},
      {false, 9, false, 3, 0x80000000u, BYTECONV_ERR_ARGUMENT},
      {true, 9, false, 3, 0, BYTECONV_ERR_ARGUMENT},
      {false, 9, true, 3, 0, BYTECONV_ERR_ARGUMENT},
      {false, 9, false, huge, 0, BYTECONV_ERR_ARGUMENT},
      {false, 9, false, huge / 3 * 2 + 1, BYTECONV_SPACED, BYTECONV_ERR_ARGUMENT},
      {false, 0, false, 3, BYTECONV_SPACED, BYTECONV_ERR_SPACE},
      {true, 0, false, 3, 0, BYTECONV_ERR_SPACE},
      {true, 0, true, 0, 0, 0},
      {true, 0, true, 0, BYTECONV_SPACED | BYTECONV_LOWER, 0},
      {false, 9, true, 0, BYTECONV_SPACED, 0},
  };
  for (const Case& c : cases) {
    // Nine units are more than the eight that three spaced bytes need, so a refused flag or
    // pointer cannot be mistaken for a lack of space. The buffer is new for each case and must
    // stay untouched even where the result is 0.
    GuardedBuffer<Unit> out(9);
    EXPECT_EQ(TypeParam::encode(c.nullText ? nullptr : out.data(), c.capacity,
                                c.nullBytes ? nullptr : bytes, c.count, c.flags),
              c.result)
        << c.capacity << ' ' << c.count << ' ' << c.flags;
    EXPECT_TRUE(out.untouched());
  }
}

// The contract's cases, each with its result and stop, in both widths.
TYPED_TEST(CInterfaceTest, DecodeAndCheckGiveTheResultAndStopOfEachCase) {
  using Unit = typename TypeParam::Unit;
  // The texts are std::string so that a NUL can be inside, given with an explicit length. Some
  // literals are split after a hex escape, because the escape would otherwise take the following F
  // as another of its digits.
  struct Case {
    std::string text;
    unsigned flags;
    std::ptrdiff_t result;
    // In units from the start of the text, skipped ones included. In "0a:F:" the unpaired digit is
    // at 3, and that is the stop, not the length 5.
    std::size_t stop;
  } cases[] = {
      {"", 0, 0, 0},
      {"0aFF", 0, 2, 4},
      {"0aF", 0, BYTECONV_ERR_ODD, 2},
      {"0aFg", 0, BYTECONV_ERR_DIGIT, 3},
      {"0a F", 0, BYTECONV_ERR_DIGIT, 2},
      {std::string("0a\0F", 4), 0, BYTECONV_ERR_DIGIT, 2},
      {"0a FF", BYTECONV_SKIP_SPACE, 2, 5},
      {" 0 a\t\n\v\f\rF F ", BYTECONV_SKIP_SPACE, 2, 13},
      {"0a F ", BYTECONV_SKIP_SPACE, BYTECONV_ERR_ODD, 3},
      {"0a F x", BYTECONV_SKIP_SPACE, BYTECONV_ERR_DIGIT, 5},
      {"x0a F", BYTECONV_SKIP_SPACE, BYTECONV_ERR_DIGIT, 0},
      {std::string("0a\0FF", 5), BYTECONV_SKIP_SPACE, BYTECONV_ERR_DIGIT, 2},
      {"   ", BYTECONV_SKIP_SPACE, 0, 3},
      {"0a\x1c"
       "FF",
       BYTECONV_SKIP_SPACE, BYTECONV_ERR_DIGIT, 2},
      {"0aFF", 1, BYTECONV_ERR_ARGUMENT, 0},
      {"0aFF", BYTECONV_SPACED, BYTECONV_ERR_ARGUMENT, 0},
      {"0aFF", 16, BYTECONV_ERR_ARGUMENT, 0},
      {"0a:ff", BYTECONV_SKIP_NON_DIGITS, 2, 5},
      {"x0-a g F\xff\x80"
       "F..",
       BYTECONV_SKIP_NON_DIGITS, 2, 13},
      {std::string("0\0a", 3), BYTECONV_SKIP_NON_DIGITS, 1, 3},
      {"0a:F:", BYTECONV_SKIP_NON_DIGITS, BYTECONV_ERR_ODD, 3},
      {"--::", BYTECONV_SKIP_NON_DIGITS, 0, 4},
      {"0a F:f", BYTECONV_SKIP_SPACE | BYTECONV_SKIP_NON_DIGITS, 2, 6},
  };
  for (const Case& c : cases) {
    const std::vector<Unit> text = unitsOf<Unit>(c.text);
    // A value that is no case's stop, set again before decode, so an unwritten stop shows up in
    // either call.
    std::size_t stop = 12345;
    EXPECT_EQ(TypeParam::check(text.data(), text.size(), c.flags, &stop), c.result) << c.text;
    EXPECT_EQ(stop, c.stop) << c.text;
    GuardedBuffer<unsigned char> out(8);
    stop = 12345;
    EXPECT_EQ(TypeParam::decode(out.data(), 8, text.data(), text.size(), c.flags, &stop), c.result)
        << c.text;
    EXPECT_EQ(stop, c.stop) << c.text;
    // A result of 0 belongs here too: a text of skipped units alone succeeds and must not write a
    // byte.
    if (c.result <= 0) {
      EXPECT_TRUE(out.untouched()) << c.text;
    }
  }
}

// Digits, white space and units that are neither, wide ones among them, in random texts: check
// and decode agree with the model in result, stop and every byte, at exact capacity and one less.
TYPED_TEST(CInterfaceTest, DecodeMatchesTheModelOnRandomTexts) {
  using Unit = typename TypeParam::Unit;
  // The order matters: the 22 digits, four times each, fill the first 88 places, and the loop
  // below draws from those 88 when it wants digits only. Anything new has to be appended after
  // them.
  std::vector<unsigned> alphabet;
  for (char c : std::string("0123456789abcdefABCDEF"))
    alphabet.insert(alphabet.end(), 4, static_cast<unsigned char>(c));
  alphabet.insert(alphabet.end(),
                  {' ', ' ', '\t', '\n', '\r', '\v', '\f', 0, 'g', 0x1C, 0x85, 0xFF});
  // Values that only a 16-bit unit can hold. 0x130 has the low byte of '0' and 0x2020 that of a
  // space, so code that looks at the low byte alone would accept or skip them.
  if (sizeof(Unit) > 1) alphabet.insert(alphabet.end(), {0x130, 0x3000, 0xFF10, 0x2020});
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    const std::size_t length = rng() % 200;
    std::vector<Unit> text(length);
    const unsigned variety = rng() % 3;  // digits only, with white space, with anything
    for (Unit& unit : text) {
      unsigned code = alphabet[rng() % (variety == 0 ? 88 : alphabet.size())];
      // Units that are neither digit nor white space become spaces, so this variety has no
      // offending unit when white space is skipped.
      if (variety == 1 && !model::isHexDigit(code) && !model::isWhiteSpace(code)) code = ' ';
      // Seven in eight of the other units become spaces. The rest stay rare, so the first
      // offending unit is often well inside the text and not at its start.
      if (variety == 2 && rng() % 8 != 0 && !model::isHexDigit(code)) code = ' ';
      unit = static_cast<Unit>(code);
    }
    // With both flags set, the wider one decides: white space is no digit and is skipped either
    // way.
    for (unsigned flags : {0u, unsigned{BYTECONV_SKIP_SPACE}, unsigned{BYTECONV_SKIP_NON_DIGITS},
                           unsigned{BYTECONV_SKIP_SPACE | BYTECONV_SKIP_NON_DIGITS}}) {
      const model::Decoded expected = model::decodeText(codesOf(text), flags);
      std::size_t stop = 12345;
      ASSERT_EQ(TypeParam::check(text.data(), length, flags, &stop), expected.result);
      ASSERT_EQ(stop, expected.stop);
      // This is the exact capacity for the calls below. At 0 the loop goes on before size - 1
      // could wrap around.
      const std::size_t size = expected.bytes.size();
      GuardedBuffer<unsigned char> out(size);
      stop = 12345;
      ASSERT_EQ(TypeParam::decode(out.data(), size, text.data(), length, flags, &stop),
                expected.result);
      ASSERT_EQ(stop, expected.stop);
      ASSERT_EQ(std::vector<unsigned char>(out.data(), out.data() + size), expected.bytes);
      ASSERT_TRUE(out.untouchedOutside(0, size));
      if (size == 0) continue;
      GuardedBuffer<unsigned char> small(size - 1);
      ASSERT_EQ(TypeParam::decode(small.data(), size - 1, text.data(), length, flags, &stop),
                BYTECONV_ERR_SPACE);
      // A capacity error is not about a place in the text, so the stop is 0 although the whole
      // text was valid.
      ASSERT_EQ(stop, 0u);
      ASSERT_TRUE(small.untouched());
    }
  }
}

// ERR_ARGUMENT first, then the text whole (the first offending unit), only then the capacity.
TYPED_TEST(CInterfaceTest, ErrorsComeInTheirOrder) {
  using Unit = typename TypeParam::Unit;
  // The third digit of odd has no partner, the x in bad is at 3, and late has its unpaired digit
  // at 3 and its x at 5.
  const std::vector<Unit> odd = unitsOf<Unit>("0a1"), bad = unitsOf<Unit>("0a1x"),
                          late = unitsOf<Unit>("0a 1 x2");
  unsigned char out[4] = {7, 7, 7, 7};
  std::size_t stop = 99;
  // Three things are wrong at once: the flag, the x and the capacity of 0. The flag must win, with
  // a stop of 0.
  EXPECT_EQ(TypeParam::decode(out, 0, bad.data(), 4, 2, &stop), BYTECONV_ERR_ARGUMENT);
  EXPECT_EQ(stop, 0u);
  EXPECT_EQ(TypeParam::decode(nullptr, 1, bad.data(), 4, 0, &stop), BYTECONV_ERR_ARGUMENT);
  EXPECT_EQ(TypeParam::decode(out, 4, nullptr, 4, 0, &stop), BYTECONV_ERR_ARGUMENT);
  EXPECT_EQ(TypeParam::check(nullptr, 1, 0, &stop), BYTECONV_ERR_ARGUMENT);
  EXPECT_EQ(TypeParam::decode(out, 0, bad.data(), 4, 0, &stop), BYTECONV_ERR_DIGIT);
  EXPECT_EQ(stop, 3u);
  EXPECT_EQ(TypeParam::decode(out, 0, odd.data(), 3, 0, &stop), BYTECONV_ERR_ODD);
  EXPECT_EQ(stop, 2u);
  // The x at 5 is reported although the capacity is 0. The next call passes only five units, "0a 1
  // ", so the x is out of reach and the third digit, at 3, is the unpaired one.
  EXPECT_EQ(TypeParam::decode(out, 0, late.data(), 7, BYTECONV_SKIP_SPACE, &stop),
            BYTECONV_ERR_DIGIT);
  EXPECT_EQ(stop, 5u);
  EXPECT_EQ(TypeParam::decode(out, 0, late.data(), 5, BYTECONV_SKIP_SPACE, &stop),
            BYTECONV_ERR_ODD);
  EXPECT_EQ(stop, 3u);
  // Two of the three units are passed, which makes an even count and one byte. The 7 left in
  // out[1] shows that nothing was written after it.
  EXPECT_EQ(TypeParam::decode(out, 1, odd.data(), 2, 0, &stop), 1);
  EXPECT_EQ(stop, 2u);
  EXPECT_EQ(out[0], 0x0A);
  EXPECT_EQ(out[1], 7);
}

// A null pointer is valid where its size is 0, for the text and for the output alike, and a null
// stop is valid on success as well as on failure.
TYPED_TEST(CInterfaceTest, NullPointersWithSizeZeroAndANullStop) {
  using Unit = typename TypeParam::Unit;
  std::size_t stop = 99;
  EXPECT_EQ(TypeParam::decode(nullptr, 0, nullptr, 0, 0, &stop), 0);
  EXPECT_EQ(stop, 0u);
  EXPECT_EQ(TypeParam::decode(nullptr, 0, nullptr, 0, BYTECONV_SKIP_SPACE, &stop), 0);
  EXPECT_EQ(TypeParam::check(nullptr, 0, 0, &stop), 0);
  const std::vector<Unit> spaces = unitsOf<Unit>("  \n");
  // Three skipped units decode to no bytes, so the null output is enough, while the stop still
  // moves to the end of the text.
  EXPECT_EQ(TypeParam::decode(nullptr, 0, spaces.data(), 3, BYTECONV_SKIP_SPACE, &stop), 0);
  EXPECT_EQ(stop, 3u);
  const std::vector<Unit> text = unitsOf<Unit>("ab x");
  unsigned char out[2];
  EXPECT_EQ(TypeParam::decode(out, 2, text.data(), 2, 0, nullptr), 1);
  EXPECT_EQ(TypeParam::decode(out, 2, text.data(), 4, BYTECONV_SKIP_SPACE, nullptr),
            BYTECONV_ERR_DIGIT);
  EXPECT_EQ(TypeParam::check(text.data(), 4, 0, nullptr), BYTECONV_ERR_DIGIT);
}

// Texts that end right before an inaccessible page: nothing after `length` is read, and a unit
// there that would be wrong changes nothing.
TYPED_TEST(CInterfaceTest, NothingAfterTheLengthIsRead) {
  using Unit = typename TypeParam::Unit;
  GuardedPage page;
  ASSERT_TRUE(page.usable());
  std::mt19937 rng(9);
  for (std::size_t length = 0; length <= 260; ++length) {
    for (unsigned flags : {0u, unsigned{BYTECONV_SKIP_SPACE}, unsigned{BYTECONV_SKIP_NON_DIGITS}}) {
      // Only used when a skip flag is set; with flags of 0 the text below consists of digits
      // alone.
      const char skipped = flags == BYTECONV_SKIP_SPACE ? ' ' : ':';
      std::string digits;
      for (std::size_t i = 0; i < length; ++i)
        digits += (flags != 0 && rng() % 3 == 0) ? skipped : "0123456789abcdef"[rng() % 16];
      const std::vector<Unit> text = unitsOf<Unit>(digits);
      // The text is placed so that its last unit ends at page.end(): reading a single unit more
      // faults instead of passing unnoticed.
      Unit* placed = reinterpret_cast<Unit*>(page.end()) - length;
      if (length != 0) std::memcpy(placed, text.data(), length * sizeof(Unit));
      const model::Decoded expected = model::decodeText(codesOf(text), flags);
      std::size_t stop = 0;
      ASSERT_EQ(TypeParam::check(placed, length, flags, &stop), expected.result) << length;
      // At most length / 2 bytes can result. The extra one keeps the vector from being empty, so
      // its pointer is not null for a length of 0 or 1.
      std::vector<unsigned char> out(length / 2 + 1);
      ASSERT_EQ(TypeParam::decode(out.data(), out.size(), placed, length, flags, &stop),
                expected.result)
          << length;
      // A random text often has an odd number of digits. It is then refused, and the result
      // compared above is all there is to check.
      if (expected.result >= 0) {
        out.resize(expected.bytes.size());
        ASSERT_EQ(out, expected.bytes) << length;
      }
      const std::vector<unsigned char> bytes = randomBytes(rng, length / 2);
      // Now the output ends at the page, so a store past the last digit faults. The spaced text
      // below does the same with 3n - 1 units; with no bytes that size would wrap around, hence
      // the continue between them.
      Unit* encoded = reinterpret_cast<Unit*>(page.end()) - 2 * bytes.size();
      ASSERT_EQ(TypeParam::encode(encoded, 2 * bytes.size(), bytes.data(), bytes.size(), 0),
                static_cast<std::ptrdiff_t>(2 * bytes.size()));
      if (bytes.empty()) continue;
      Unit* spaced = reinterpret_cast<Unit*>(page.end()) - (3 * bytes.size() - 1);
      ASSERT_EQ(TypeParam::encode(spaced, 3 * bytes.size() - 1, bytes.data(), bytes.size(),
                                  BYTECONV_SPACED | BYTECONV_LOWER),
                static_cast<std::ptrdiff_t>(3 * bytes.size() - 1));
    }
  }
}

// Decoding into the text's own memory, or into memory that starts before it, gives the bytes a
// decode into other memory gives, and writes nothing before its output.
TYPED_TEST(CInterfaceTest, DecodesInPlace) {
  using Unit = typename TypeParam::Unit;
  std::mt19937 rng(21);
  // The step grows with the length: every length up to 16 is tried, then 18, 20 and so on, which
  // keeps the longer texts affordable.
  for (std::size_t length = 0; length <= 400; length += 1 + length / 16) {
    for (unsigned flags : {0u, unsigned{BYTECONV_SKIP_SPACE}, unsigned{BYTECONV_SKIP_NON_DIGITS}}) {
      // How many bytes the output starts before the text; 0 is the text's own address.
      for (std::size_t before : {0, 1, 3, 8}) {
        const char* skipped = flags == BYTECONV_SKIP_SPACE ? " \n\r\t" : ":-gZ";
        std::string digits;
        for (std::size_t i = 0; i < length; ++i) {  // `length` digits, others among them
          digits += "0123456789abcdefABCDEF"[rng() % 22];
          if (flags != 0 && rng() % 2 == 0) digits += skipped[rng() % 4];
        }
        // An odd number of digits would be refused. The added '0' makes each text decodable, which
        // the assertion on the model's result relies on.
        if (length % 2 != 0) digits += '0';
        const std::vector<Unit> text = unitsOf<Unit>(digits);
        const model::Decoded expected = model::decodeText(codesOf(text), flags);
        ASSERT_GE(expected.result, 0);
        // This rounds before up to whole units, so the text starts a multiple of the unit size
        // into the vector. For wide units and a before of 3 the lead is (3 + 1) / 2 * 2 = 4, and
        // the output starts at 4 - 3 = 1.
        const std::size_t lead = (before + sizeof(Unit) - 1) / sizeof(Unit) * sizeof(Unit);
        std::vector<unsigned char> memory(lead + text.size() * sizeof(Unit) + 1, 0xA5);
        if (!text.empty())
          std::memcpy(memory.data() + lead, text.data(), text.size() * sizeof(Unit));
        unsigned char* out = memory.data() + lead - before;
        ASSERT_EQ(TypeParam::decode(out, expected.bytes.size(),
                                    reinterpret_cast<const Unit*>(memory.data() + lead),
                                    text.size(), flags, nullptr),
                  expected.result);
        ASSERT_EQ(std::vector<unsigned char>(out, out + expected.bytes.size()), expected.bytes)
            << digits << " before " << before;
        // These are the bytes below the output, present only where rounding left a gap, such as
        // the single byte at index 0 in the example of 3.
        for (std::size_t i = 0; i < lead - before; ++i)
          ASSERT_EQ(memory[i], 0xA5);
      }
    }
  }
}

// Texts with other units skipped are decoded a few thousand units at a time: a pair split by
// the end of one such chunk, or a chunk of other units alone, decodes as the model says, in
// another buffer and in the text's own memory.
TYPED_TEST(CInterfaceTest, SkipsNonDigitsAcrossLongTexts) {
  using Unit = typename TypeParam::Unit;
  std::mt19937 rng(33);
  for (std::size_t length : {4095, 4096, 4097, 8191, 9000, 13001}) {
    for (unsigned density : {2u, 5u, 1000u}) {  // one unit in `density` is a digit, or all
      std::string digits;
      for (std::size_t i = 0; i < length; ++i) {
        // At density 1000 the units 4000 to 8300 are all skipped ones. In the longer texts this
        // run covers 4096 to 8191 completely, so a digit before it may have to wait through
        // thousands of units for its partner.
        const bool digit = density == 1000 ? i < 4000 || i > 8300 : rng() % density == 0;
        digits += digit ? "0123456789abcdefABCDEF"[rng() % 22] : ":-g \x7f"[rng() % 5];
      }
      std::vector<Unit> text = unitsOf<Unit>(digits);
      // With non-digits skipped, an odd count is the only way these texts can be refused. Swapping
      // the last unit between digit and non-digit changes the count by one, so the text decodes
      // afterwards.
      if (model::decodeText(codesOf(text), BYTECONV_SKIP_NON_DIGITS).result < 0) {
        // An odd count made even by the last unit.
        text.back() = static_cast<Unit>(model::isHexDigit(codesOf(text).back()) ? ':' : '0');
      }
      const model::Decoded expected = model::decodeText(codesOf(text), BYTECONV_SKIP_NON_DIGITS);
      ASSERT_GE(expected.result, 0) << length;
      GuardedBuffer<unsigned char> out(expected.bytes.size());
      std::size_t stop = 0;
      ASSERT_EQ(TypeParam::decode(out.data(), expected.bytes.size(), text.data(), text.size(),
                                  BYTECONV_SKIP_NON_DIGITS, &stop),
                expected.result);
      EXPECT_EQ(stop, text.size());
      ASSERT_EQ(std::vector<unsigned char>(out.data(), out.data() + expected.bytes.size()),
                expected.bytes)
          << length << " " << density;
      ASSERT_TRUE(out.untouchedOutside(0, expected.bytes.size()));
      // The in-place decode destroys its input, so it works on a copy, and the pointer into that
      // copy serves as the output.
      std::vector<Unit> own = text;
      auto* bytes = reinterpret_cast<unsigned char*>(own.data());
      ASSERT_EQ(TypeParam::decode(bytes, expected.bytes.size(), own.data(), own.size(),
                                  BYTECONV_SKIP_NON_DIGITS, nullptr),
                expected.result);
      ASSERT_EQ(std::vector<unsigned char>(bytes, bytes + expected.bytes.size()), expected.bytes);
    }
  }
}

// Every value a unit can hold (a narrow one 256 times) at a random place among digits, in texts
// of several chunks: only the digits count (a wide unit above 0xFF whose low byte is a digit among
// the skipped), at whatever lane it falls; an odd count is refused, naming the last digit, with
// nothing written.
TYPED_TEST(CInterfaceTest, SkipsEveryUnitThatIsNoDigit) {
  using Unit = typename TypeParam::Unit;
  std::mt19937 rng(41);
  std::vector<Unit> text;
  // The cast below keeps the low byte for narrow units, so each of the 256 values comes up 256
  // times; wide units take each value once. Zero to three digits join each value, which mixes
  // pairs that are adjacent with pairs that are split.
  for (std::size_t code = 0; code < 0x10000; ++code) {  // narrow: each value 256 times
    text.push_back(static_cast<Unit>(code));
    for (unsigned digits = rng() % 4; digits > 0; --digits)
      text.push_back(static_cast<Unit>("0123456789abcdefABCDEF"[rng() % 22]));
  }
  // The generator's numbers are fixed by the standard, but the order std::shuffle makes of them is
  // not, so the texts can differ between standard libraries.
  std::shuffle(text.begin(), text.end(), rng);
  std::size_t refused = 0;
  // Dropping the last unit changes the parity of the digits only if that unit is a digit, so which
  // of the four lengths are refused depends on the shuffle.
  for (std::size_t length : {text.size(), text.size() - 1, std::size_t{5000}, std::size_t{777}}) {
    const std::vector<unsigned> codes =
        codesOf(std::vector<Unit>(text.begin(), text.begin() + length));
    const model::Decoded expected = model::decodeText(codes, BYTECONV_SKIP_NON_DIGITS);
    std::size_t stop = 0;
    ASSERT_EQ(TypeParam::check(text.data(), length, BYTECONV_SKIP_NON_DIGITS, &stop),
              expected.result)
        << length;
    ASSERT_EQ(stop, expected.stop);
    // An upper bound, reached only if every unit were a digit. The spare room is checked too:
    // bytes of the buffer past the model's result must stay untouched.
    const std::size_t size = length / 2;
    GuardedBuffer<unsigned char> out(size);
    stop = 0;
    ASSERT_EQ(
        TypeParam::decode(out.data(), size, text.data(), length, BYTECONV_SKIP_NON_DIGITS, &stop),
        expected.result)
        << length;
    ASSERT_EQ(stop, expected.stop);
    ASSERT_EQ(std::vector<unsigned char>(out.data(), out.data() + expected.bytes.size()),
              expected.bytes)
        << length;
    ASSERT_TRUE(out.untouchedOutside(0, expected.bytes.size())) << length;
    refused += expected.result == BYTECONV_ERR_ODD;
  }
  // Without one odd count among the lengths, the refusal would have gone untested, so the test
  // insists on having seen it.
  EXPECT_GT(refused, 0u);
}

// Six codes give five messages, because -5 and -100 share the one for unknown codes. PTRDIFF_MIN
// must give that same message, so even the most extreme value needs a valid string, and 0 has a
// message other than the unknown one.
TEST(CInterface, MessagesAndVersion) {
  std::set<std::string> messages;
  for (std::ptrdiff_t code : {-1, -2, -3, -4, -5, -100})
    messages.insert(byteconv_strerror(code));
  EXPECT_EQ(messages.size(), 5u);  // one for each code, and one for the unknown ones
  EXPECT_STREQ(byteconv_strerror(-5), byteconv_strerror(PTRDIFF_MIN));
  EXPECT_NE(std::string(byteconv_strerror(0)), byteconv_strerror(-5));
  EXPECT_STREQ(byteconv_version(), BYTECONV_TEST_VERSION);
}

}  // namespace
