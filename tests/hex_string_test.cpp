// SPDX-License-Identifier: MIT
// Hex-string validation, byte arrays to hex text and back, both widths.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "model.h"
#include "widths.h"

namespace {

using Widths = ::testing::Types<BYTECONV_TEST_WIDTHS>;

// Keeps the low 8 bits of one generator draw per byte. Callers seed the generator with a constant,
// so a failing case comes back on the next run.
std::vector<unsigned char> randomBytes(std::mt19937& rng, std::size_t count) {
  std::vector<unsigned char> bytes(count);
  for (auto& byte : bytes)
    byte = static_cast<unsigned char>(rng());
  return bytes;
}

// A hex string with digits of random case.
std::string randomHexText(std::mt19937& rng, std::size_t pairs) {
  // Ten digits and six letters in each case make 22 characters. The modulus below keeps the index
  // off the array's terminator, which would cut the text short.
  static const char digits[] = "0123456789abcdefABCDEF";
  std::string text;
  for (std::size_t i = 0; i < 2 * pairs; ++i)
    text += digits[rng() % 22];
  return text;
}

template <class Width>
class IsHexTest : public ::testing::Test {};
TYPED_TEST_SUITE(IsHexTest, Widths, WidthName);

TYPED_TEST(IsHexTest, Examples) {
  using Unit = typename TypeParam::Unit;
  // An empty text counts as hex, an odd number of digits does not, and signs, blanks or a 0x
  // prefix are not skipped. The literal "\xff" "0" is in two pieces because a hex escape takes in
  // every hex digit that follows it: "\xff0" would be a single escape too large for a char.
  const struct {
    const char* text;
    bool hex;
  } cases[] = {{"", true},
               {"0a", true},
               {"0A1b", true},
               {"FFFF", true},
               {"0", false},
               {"ABC", false},
               {"0g", false},
               {" 0", false},
               {"0x1F", false},
               {"1G", false},
               {"-1", false},
               {"0\x80", false},
               {"\xff"
                "0",
                false},
               {"0123456789abcdefABCDEF", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(TypeParam::isHex(textOf<Unit>(c.text).data()), c.hex) << '"' << c.text << '"';
  }
  // Null is refused although the empty text is accepted, so the two must not be folded into one
  // check.
  EXPECT_FALSE(TypeParam::isHex(nullptr));
}

TYPED_TEST(IsHexTest, EveryTwoUnitTextMatchesModel) {
  using Unit = typename TypeParam::Unit;
  // Both loops start at 1 because a zero unit would end the text early. That leaves 255 * 255 =
  // 65025 texts, and ASSERT stops at the first mismatch instead of reporting thousands.
  for (unsigned first = 1; first < 256; ++first) {
    for (unsigned second = 1; second < 256; ++second) {
      const std::vector<unsigned> codes{first, second};
      ASSERT_EQ(TypeParam::isHex(textOfCodes<Unit>(codes).data()), model::isHexString(codes))
          << first << ' ' << second;
    }
  }
}

// One non-digit anywhere in an otherwise valid text makes it no hex string.
TYPED_TEST(IsHexTest, NonDigitAtEveryPosition) {
  using Unit = typename TypeParam::Unit;
  std::mt19937 rng(7);
  for (std::size_t pairs = 1; pairs < 40; ++pairs) {
    const std::string valid = randomHexText(rng, pairs);
    // The unchanged text has to pass first; only then does a refusal below show that the one
    // replaced unit was noticed.
    ASSERT_TRUE(TypeParam::isHex(textOf<Unit>(valid).data()));
    for (std::size_t at = 0; at < valid.size(); ++at) {
      std::string bad = valid;
      // Eight characters, so the index never reaches the terminator. '/' comes directly before
      // '0', while 'G' and 'g' directly follow 'F' and 'f', which catches range checks that are
      // off by one; the last two have the high bit set and are negative where char is signed.
      bad[at] = "g /xG\x7f\x80\xff"[rng() % 8];
      EXPECT_FALSE(TypeParam::isHex(textOf<Unit>(bad).data())) << bad;
    }
  }
}

// A host's own text literals and buffers go to the wide members as they are, while a null
// pointer still picks the exported `unsigned short` members alone.
TEST(WideSpellingsTest, LiteralsAndBuffersNeedNoCast) {
  unsigned char bytes[2] = {};
  // Six units fit the longest text here, "0A FF" with its terminator. The capacity of 4 passed
  // below counts hex digits only, two per byte, so the spaced call writes six units under that
  // same capacity.
  char16_t text16[6] = {};
  EXPECT_TRUE(CUtilHexWcStr::isHexWcStr(u"0aFF"));
  EXPECT_EQ(CUtilHexWcStr::toByteArray(u"0aFF", bytes, 2), 2);
  EXPECT_EQ(CUtilHexWcStr::fromByteArray(bytes, 2, text16, 4), 4);
  EXPECT_EQ(std::u16string(text16), u"0AFF");
  EXPECT_EQ(CUtilHexWcStr::fromByteArrayWithWS(bytes, 2, text16, 4), 4);
  EXPECT_EQ(std::u16string(text16), u"0A FF");
  unsigned char value = 0;
  EXPECT_TRUE(CUtilByte::fromHexWcStr(u"7f", value) && value == 0x7F);
  // Uses the value parsed on the line before: 0x7F is 127 in decimal.
  EXPECT_TRUE(CUtilByte::toDecWcStr(value, text16) && std::u16string(text16) == u"127");
#if defined(BYTECONV_WCHAR_IS_16_BITS)
  wchar_t textW[6] = {};
  EXPECT_EQ(CUtilHexWcStr::toByteArray(L"a0B1", bytes, 2), 2);
  EXPECT_EQ(CUtilHexWcStr::fromByteArray(bytes, 2, textW, 4), 4);
  EXPECT_EQ(std::wstring(textW), L"A0B1");
  EXPECT_TRUE(CUtilByte::toHexWcStr(0x5A, textW) && std::wstring(textW) == L"5A");
#endif
  // A bare nullptr converts to any pointer type, so equally good pointer overloads would make
  // these calls ambiguous. That they compile is part of what is tested.
  EXPECT_FALSE(CUtilHexWcStr::isHexWcStr(nullptr));
  EXPECT_EQ(CUtilHexWcStr::toByteArray(nullptr, bytes, 2), -1);
  EXPECT_FALSE(CUtilByte::toBinWcStr(1, nullptr));
}

TEST(IsHexTest, WideUnitsBeyondAsciiAreNoDigits) {
  // Several of these turn into digits when cut to their low byte: 0x130 gives 0x30, '0', and 0x141
  // gives 0x41, 'A'. 0x660, 0xFF10 and 0xFF21 are Unicode digits or letters outside ASCII. A
  // comparison on the full 16 bits refuses them all.
  for (unsigned unit : {0x80u, 0xFFu, 0x130u, 0x141u, 0x161u, 0x660u, 0xFF10u, 0xFF21u, 0xFFFFu}) {
    EXPECT_FALSE(CUtilHexWcStr::isHexWcStr(textOfCodes<unsigned short>({'0', unit}).data()))
        << unit;
    EXPECT_FALSE(CUtilHexWcStr::isHexWcStr(textOfCodes<unsigned short>({unit, 'A'}).data()))
        << unit;
  }
}

template <class Width>
class EncodeTest : public ::testing::Test {};
TYPED_TEST_SUITE(EncodeTest, Widths, WidthName);

// 0x01 needs its leading zero kept, and the other two show that letters come out in upper case.
const unsigned char kThreeBytes[] = {0x01, 0xAB, 0xFF};

// One call and its outcome in both forms. The capacity is in hex digits and leaves out separators
// and terminator; the result counts digits too, so "01 AB FF" gives 6 although it is 8 units long.
// An odd capacity is rounded down to whole pairs: 5 leaves room for 2 bytes, hence 4 digits.
struct EncodeCase {
  int count;
  int capacity;
  int result;
  const char* plain;
  const char* spaced;
};

// Results and texts, and that exactly the text and its terminator were written.
TYPED_TEST(EncodeTest, ThreeBytesAtEachCapacity) {
  using Unit = typename TypeParam::Unit;
  const EncodeCase cases[] = {
      {3, 6, 6, "01ABFF", "01 AB FF"},
      {3, 7, 6, "01ABFF", "01 AB FF"},
      {3, 100, 6, "01ABFF", "01 AB FF"},
      {3, 5, 4, "01AB", "01 AB"},
      {3, 2, 2, "01", "01"},
      {3, 1, 0, "", ""},
      {3, 0, 0, "", ""},
      {1, 6, 2, "01", "01"},
      {0, 6, 0, "", ""},
  };
  for (const auto& c : cases) {
    for (bool spaced : {false, true}) {
      const std::string expected = spaced ? c.spaced : c.plain;
      // The longest expected text takes 9 units with its terminator, so 16 are enough even where
      // the capacity says 100: the encoder stops at the byte count.
      GuardedBuffer<Unit> out(16);
      const auto encode = spaced ? TypeParam::encodeSpaced : TypeParam::encode;
      EXPECT_EQ(encode(kThreeBytes, c.count, out.data(), c.capacity), c.result)
          << c.count << ' ' << c.capacity << ' ' << spaced;
      EXPECT_EQ(codesOf(out.data()), expected);
      // The extra unit is the terminator. It is written even at capacity 0, so a caller must
      // provide one unit more than the text needs.
      EXPECT_TRUE(out.untouchedOutside(0, expected.size() + 1));
    }
  }
}

TYPED_TEST(EncodeTest, SingleByteHasNoSeparator) {
  using Unit = typename TypeParam::Unit;
  const unsigned char byte = 0xAB;
  // Room for "AB" and the terminator and nothing else: a separator after the last byte would
  // change the text or push the terminator into the guard.
  GuardedBuffer<Unit> out(3);
  EXPECT_EQ(TypeParam::encodeSpaced(&byte, 1, out.data(), 2), 2);
  EXPECT_EQ(codesOf(out.data()), "AB");
  EXPECT_TRUE(out.untouchedOutside(0, 3));
}

TYPED_TEST(EncodeTest, NullBytesWithCountZeroGiveEmptyText) {
  using Unit = typename TypeParam::Unit;
  // With a count of 0 no byte is read, so a null input is valid here. The output must still become
  // an empty text, which the check for 0 proves because the canary is not zero.
  for (auto encode : {TypeParam::encode, TypeParam::encodeSpaced}) {
    GuardedBuffer<Unit> out(4);
    EXPECT_EQ(encode(nullptr, 0, out.data(), 6), 0);
    EXPECT_TRUE(out.untouchedOutside(0, 1));
    EXPECT_EQ(out.data()[0], 0);
  }
}

// Refused calls return -1 and leave the output exactly as it was, terminator included. Negative
// counts and capacities are refused rather than answered with a negative "count".
TYPED_TEST(EncodeTest, RefusedArgumentsWriteNothing) {
  using Unit = typename TypeParam::Unit;
  // A null output is refused even with a count of 0, since the terminator would have nowhere to
  // go. INT_MIN is included because negating it overflows an int, so a check that relies on its
  // absolute value would fail.
  const struct {
    bool nullBytes;
    int count;
    bool nullOutput;
    int capacity;
  } cases[] = {
      {true, 3, false, 6},   {true, -1, false, 6},       {false, 3, true, 6},
      {true, 0, true, 6},    {false, -1, false, 6},      {false, 3, false, -3},
      {false, 3, false, -1}, {false, INT_MIN, false, 6}, {false, 3, false, INT_MIN},
  };
  for (const auto& c : cases) {
    for (auto encode : {TypeParam::encode, TypeParam::encodeSpaced}) {
      GuardedBuffer<Unit> out(16);
      EXPECT_EQ(encode(c.nullBytes ? nullptr : kThreeBytes, c.count,
                       c.nullOutput ? nullptr : out.data(), c.capacity),
                -1)
          << c.nullBytes << ' ' << c.count << ' ' << c.nullOutput << ' ' << c.capacity;
      EXPECT_TRUE(out.untouched());
    }
  }
}

// Random arrays of many lengths, at every alignment of input and output, against the model.
TYPED_TEST(EncodeTest, RandomArraysMatchModel) {
  using Unit = typename TypeParam::Unit;
  std::mt19937 rng(42);
  // Steps by 1 up to 16 and then by ever more, by 2 from 16 and by 3 from 32, so short lengths are
  // all covered and long ones are sampled.
  for (std::size_t count = 0; count < 300; count += 1 + count / 16) {
    for (std::size_t offset = 0; offset < 16; ++offset) {
      // The extra leading bytes shift the input by the offset, while the copy below gives the
      // model the same bytes without them.
      std::vector<unsigned char> storage = randomBytes(rng, count + offset);
      const std::vector<unsigned char> bytes(storage.begin() + offset, storage.end());
      for (bool spaced : {false, true}) {
        const std::string expected = model::hexOf(bytes, spaced);
        // Sized to the text and its terminator exactly, so the guard begins at the next unit and a
        // single write too many is seen.
        GuardedBuffer<Unit> out(expected.size() + 1, offset);
        const auto encode = spaced ? TypeParam::encodeSpaced : TypeParam::encode;
        const int n = static_cast<int>(count);
        ASSERT_EQ(encode(storage.data() + offset, n, out.data(), 2 * n), 2 * n);
        ASSERT_EQ(codesOf(out.data()), expected) << count << ' ' << offset << ' ' << spaced;
        ASSERT_TRUE(out.untouchedOutside(0, expected.size() + 1));
      }
    }
  }
}

template <class Width>
class DecodeTest : public ::testing::Test {};
TYPED_TEST_SUITE(DecodeTest, Widths, WidthName);

// Results, and that no byte beyond the returned count is touched.
TYPED_TEST(DecodeTest, Examples) {
  using Unit = typename TypeParam::Unit;
  // Here the capacity is in bytes, and the result is the smaller of it and the number of digit
  // pairs: "01abFF" holds 3 pairs, so capacity 10 gives 3 and capacity 2 gives 2.
  const struct {
    const char* text;
    int capacity;
    int result;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"01abFF", 3, 3, {0x01, 0xAB, 0xFF}},
      {"01abFF", 10, 3, {0x01, 0xAB, 0xFF}},
      {"01abFF", 2, 2, {0x01, 0xAB}},
      {"0aFF", 4, 2, {0x0A, 0xFF}},
      {"", 0, 0, {}},
      {"", 5, 0, {}},
      {"01abFF", 0, 0, {}},
      {"0123456789abcdefABCDEF",
       11,
       11,
       {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xAB, 0xCD, 0xEF}},
  };
  for (const auto& c : cases) {
    GuardedBuffer<unsigned char> out(16);
    ASSERT_EQ(TypeParam::decode(textOf<Unit>(c.text).data(), out.data(), c.capacity), c.result)
        << c.text << ' ' << c.capacity;
    EXPECT_EQ(std::vector<unsigned char>(out.data(), out.data() + c.result), c.bytes);
    EXPECT_TRUE(out.untouchedOutside(0, c.bytes.size()));
  }
}

// Refused calls return -1 and write nothing. The whole text is validated, also beyond the pairs
// the capacity lets be decoded; a negative capacity is refused, not returned.
TYPED_TEST(DecodeTest, RefusedArgumentsWriteNothing) {
  using Unit = typename TypeParam::Unit;
  // "01ZZ" and "01abF" with capacity 1 have a good first pair and are still refused for what
  // follows it. "01 ab" shows that the spaced encoder's output cannot be decoded again.
  const struct {
    const char* text;
    int capacity;
  } cases[] = {{"123", 4},
               {"0g", 4},
               {"01ZZ", 1},
               {"01abF", 1},
               {"01 ab", 4},
               {"01\x80"
                "0",
                1},
               {"01ab", -2},
               {"", -1},
               {"01ab", INT_MIN}};
  for (const auto& c : cases) {
    GuardedBuffer<unsigned char> out(16);
    EXPECT_EQ(TypeParam::decode(textOf<Unit>(c.text).data(), out.data(), c.capacity), -1)
        << c.text << ' ' << c.capacity;
    EXPECT_TRUE(out.untouched()) << c.text;
  }
  GuardedBuffer<unsigned char> out(16);
  EXPECT_EQ(TypeParam::decode(nullptr, out.data(), 4), -1);
  // A valid text and a positive capacity, so the null output alone is the reason for the refusal.
  EXPECT_EQ(TypeParam::decode(textOf<Unit>("01ab").data(), nullptr, 4), -1);
  EXPECT_TRUE(out.untouched());
}

TEST(DecodeTest, WideUnitWhoseLowByteIsADigitIsRefused) {
  for (unsigned unit : {0x130u, 0x141u, 0x3030u, 0xFF10u}) {
    const auto text = textOfCodes<unsigned short>({'0', '1', unit, 'F'});
    GuardedBuffer<unsigned char> out(4);
    // Capacity 1 asks for the pair "01" only, so the bad unit in the third place is found by
    // validation and not by decoding.
    EXPECT_EQ(CUtilHexWcStr::toByteArray(text.data(), out.data(), 1), -1) << unit;
    EXPECT_TRUE(out.untouched());
  }
}

// Random hex texts of mixed case at every alignment, with capacities below, at and above half
// their length, against the model.
TYPED_TEST(DecodeTest, RandomTextsMatchModel) {
  using Unit = typename TypeParam::Unit;
  std::mt19937 rng(1234);
  for (std::size_t pairs = 0; pairs < 300; pairs += 1 + pairs / 16) {
    const std::string hex = randomHexText(rng, pairs);
    const std::vector<unsigned char> expected = model::bytesOf(hex);
    for (std::size_t offset = 0; offset < 16; ++offset) {
      // Filler digits move the text to the wanted alignment. Being valid hex, they would slip into
      // the result unnoticed by validation if a read began too early, and the comparison with the
      // model would then differ.
      std::vector<Unit> storage(offset, static_cast<Unit>('0'));
      const auto text = textOf<Unit>(hex);
      storage.insert(storage.end(), text.begin(), text.end());
      // Ranges from 0 to pairs + 1, so the capacity can also exceed what the text holds by one.
      // The output buffer has pairs + 1 bytes to match.
      const int capacity = static_cast<int>(rng() % (pairs + 2));
      const std::size_t written = std::min<std::size_t>(pairs, capacity);
      GuardedBuffer<unsigned char> out(pairs + 1, offset);
      ASSERT_EQ(TypeParam::decode(storage.data() + offset, out.data(), capacity),
                static_cast<int>(written));
      ASSERT_EQ(std::vector<unsigned char>(out.data(), out.data() + written),
                std::vector<unsigned char>(expected.begin(), expected.begin() + written))
          << hex << ' ' << capacity;
      ASSERT_TRUE(out.untouchedOutside(0, written));
    }
  }
}

// Decoding into the text's own memory, or into memory that starts a few bytes before it, gives
// the model's bytes on whichever path the member takes for the length; nothing before the
// output changes.
TYPED_TEST(DecodeTest, DecodesIntoTheTextsOwnMemory) {
  using Unit = typename TypeParam::Unit;
  constexpr std::size_t kLead = 8;  // bytes between the output's earliest start and the text
  std::mt19937 rng(77);
  for (std::size_t pairs = 0; pairs <= 300; ++pairs) {
    const std::string hex = randomHexText(rng, pairs);
    const auto text = textOf<Unit>(hex);
    const std::size_t textBytes = text.size() * sizeof(Unit);
    // Narrow texts try each distance from 0 to 8 and wide ones 0, 3 and 6, which mixes odd and
    // even distances between output and text.
    for (std::size_t before = 0; before <= kLead; before += sizeof(Unit) == 1 ? 1 : 3) {
      GuardedBuffer<unsigned char> memory(kLead + textBytes);
      auto* digits = reinterpret_cast<Unit*>(memory.data() + kLead);
      std::memcpy(digits, text.data(), textBytes);
      // The output overwrites digits, so the text must be validated to its end before the first
      // byte is written. Decoding forwards then stays behind the reading: with no lead, byte 5 of
      // a narrow text lands at position 5, while its digits are at 10 and 11.
      unsigned char* out = memory.data() + kLead - before;
      ASSERT_EQ(TypeParam::decode(digits, out, static_cast<int>(pairs)), static_cast<int>(pairs));
      ASSERT_EQ(std::vector<unsigned char>(out, out + pairs), model::bytesOf(hex))
          << pairs << " pairs, output " << before << " bytes before the text";
      // The allowed range runs from the output's start to the end of the text, since a decoder may
      // overwrite digits it has already used. The lead before the output and both guards must keep
      // their canary.
      ASSERT_TRUE(memory.untouchedOutside(kLead - before, before + textBytes));
    }
  }
}

TYPED_TEST(DecodeTest, RoundTripRestoresTheBytes) {
  using Unit = typename TypeParam::Unit;
  std::mt19937 rng(99);
  for (std::size_t count = 0; count < 1000; count += 1 + count / 8) {
    const std::vector<unsigned char> bytes = randomBytes(rng, count);
    std::vector<Unit> text(2 * count + 1);
    const int n = static_cast<int>(count);
    ASSERT_EQ(TypeParam::encode(bytes.data(), n, text.data(), 2 * n), 2 * n);
    // One spare byte, and a capacity that includes it, so the text's terminator and not the
    // capacity ends the decoding. The spare is dropped before the comparison.
    std::vector<unsigned char> back(count + 1, 0xA5);
    ASSERT_EQ(TypeParam::decode(text.data(), back.data(), n + 1), n);
    back.pop_back();
    EXPECT_EQ(back, bytes);
  }
}

// A text longer than INT_MAX units: the length is never held in an int, and the count is right.
TEST(LargeTextTest, DecodesPastIntMaxCharacters) {
  // The text takes more than 2 GiB, and half as much again is needed for the decoded bytes.
  if (sizeof(std::size_t) < 8) GTEST_SKIP() << "needs a 64-bit address space";
  const std::size_t length = static_cast<std::size_t>(INT_MAX) + 3;  // even
  std::vector<char> text(length + 1, 'a');
  text[length] = 0;
  EXPECT_TRUE(CUtilHexStr::isHexStr(text.data()));
  // The fourth byte lies beyond the capacity of 3 and has to keep its value.
  unsigned char bytes[4] = {0, 0, 0, 0xA5};
  EXPECT_EQ(CUtilHexStr::toByteArray(text.data(), bytes, 3), 3);
  EXPECT_EQ(bytes[2], 0xAA);
  EXPECT_EQ(bytes[3], 0xA5);
  std::vector<unsigned char> all(length / 2);
  // The capacity exceeds the 1073741825 pairs, so the whole text is decoded, and that count still
  // fits an int. The array starts out as zeros, so 0xAA in its last byte proves that the final
  // pair was reached.
  EXPECT_EQ(CUtilHexStr::toByteArray(text.data(), all.data(), INT_MAX),
            static_cast<int>(length / 2));
  EXPECT_EQ(all.back(), 0xAA);
  // The bad unit is the very last one, beyond index INT_MAX, while only one byte is asked for:
  // validation must run the full length.
  text[length - 1] = 'g';
  EXPECT_EQ(CUtilHexStr::toByteArray(text.data(), bytes, 1), -1);
  // The new terminator replaces the 'g' as well, so what remains is all valid digits and only the
  // odd length can make it fail.
  text[length - 1] = 0;  // odd length: INT_MAX + 2
  EXPECT_FALSE(CUtilHexStr::isHexStr(text.data()));
}

}  // namespace
