// SPDX-License-Identifier: MIT
// Single-byte conversions, both widths, against the independent model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "model.h"
#include "widths.h"

namespace {

template <class Width>
class ByteTextTest : public ::testing::Test {};
using Widths = ::testing::Types<BYTECONV_TEST_WIDTHS>;
TYPED_TEST_SUITE(ByteTextTest, Widths, WidthName);

// Checks one writer over all 256 values: the text equals the model's, and exactly its digits and
// the terminator were written.
template <class Unit, class Write, class Model>
void expectWritesModelText(Write write, Model modelText) {
  for (unsigned value = 0; value < 256; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    const std::string expected = modelText(byte);
    GuardedBuffer<Unit> out(16);
    ASSERT_TRUE(write(byte, out.data())) << value;
    EXPECT_EQ(codesOf(out.data()), expected) << value;
    EXPECT_TRUE(out.untouchedOutside(0, expected.size() + 1)) << value;
  }
}

TYPED_TEST(ByteTextTest, WritesModelTextForEveryByte) {
  using Unit = typename TypeParam::Unit;
  expectWritesModelText<Unit>(TypeParam::toHex, [](unsigned char v) { return model::hexOf(v); });
  expectWritesModelText<Unit>(TypeParam::toBin, model::binaryOf);
  expectWritesModelText<Unit>(TypeParam::toDec, model::decimalOf);
}

TYPED_TEST(ByteTextTest, NullOutputIsRefused) {
  EXPECT_FALSE(TypeParam::toHex(0xAB, nullptr));
  EXPECT_FALSE(TypeParam::toBin(0xAB, nullptr));
  EXPECT_FALSE(TypeParam::toDec(0xAB, nullptr));
}

TEST(ByteTextTest, WideTextIsSixteenBitAsciiCodes) {
  unsigned short hex[3];
  ASSERT_TRUE(CUtilByte::toHexWcStr(0xAB, hex));
  EXPECT_EQ(std::vector<unsigned short>(hex, hex + 3),
            (std::vector<unsigned short>{0x41, 0x42, 0}));
  unsigned short dec[4];
  ASSERT_TRUE(CUtilByte::toDecWcStr(255, dec));
  EXPECT_EQ(std::vector<unsigned short>(dec, dec + 4),
            (std::vector<unsigned short>{0x32, 0x35, 0x35, 0}));
}

template <class Width>
class HexPairTest : public ::testing::Test {};
TYPED_TEST_SUITE(HexPairTest, Widths, WidthName);

// Every two-unit text of 8-bit codes: accepted exactly when both are hex digits, with the model's
// byte; refused otherwise, with the destination kept.
TYPED_TEST(HexPairTest, EveryTwoUnitTextMatchesModel) {
  using Unit = typename TypeParam::Unit;
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 256; ++second) {
      const std::vector<unsigned> codes{first, second};
      const auto text = textOfCodes<Unit>(codes);
      unsigned char value = 0x5C;
      const bool accepted = TypeParam::fromHex(text.data(), value);
      const auto expected = model::byteOfPair(codes);
      ASSERT_EQ(accepted, expected.has_value()) << first << ' ' << second;
      ASSERT_EQ(value, expected.value_or(0x5C)) << first << ' ' << second;
    }
  }
}

// Wide units outside the 8-bit range are never digits, whatever their low byte.
TEST(HexPairTest, WideUnitsBeyondAsciiAreRefused) {
  const std::vector<unsigned> units{'0',   'a',   'F',    0x80,   0xFF,   0x130,  0x141,
                                    0x161, 0x660, 0xFF10, 0xFF21, 0xFF41, 0xFFFF, 0x3030};
  for (unsigned first : units) {
    for (unsigned second : units) {
      const std::vector<unsigned> codes{first, second};
      const auto text = textOfCodes<unsigned short>(codes);
      unsigned char value = 0x5C;
      const auto expected = model::byteOfPair(codes);
      EXPECT_EQ(CUtilByte::fromHexWcStr(text.data(), value), expected.has_value())
          << first << ' ' << second;
      EXPECT_EQ(value, expected.value_or(0x5C));
    }
  }
}

// Texts that are not exactly one pair of digits, including those a lenient strtoul-style reader
// would take: empty and long hex strings, signs, prefixes, white space and trailing junk.
TYPED_TEST(HexPairTest, RefusesEverythingButOnePair) {
  using Unit = typename TypeParam::Unit;
  const char* const refused[] = {"",   "0",    "abc", "ABCD", "00000000AB", "0123456789",
                                 "zz", "1z",   "-1",  " 7",   "+A",         "0x",
                                 "g",  "0g0g", "a ",  "AB "};
  for (const char* codes : refused) {
    const auto text = textOf<Unit>(codes);
    unsigned char value = 0x5C;
    EXPECT_FALSE(TypeParam::fromHex(text.data(), value)) << '"' << codes << '"';
    EXPECT_EQ(value, 0x5C) << '"' << codes << '"';
  }
  unsigned char value = 0x5C;
  EXPECT_FALSE(TypeParam::fromHex(nullptr, value));
  EXPECT_EQ(value, 0x5C);
}

TYPED_TEST(HexPairTest, ReadsEitherCase) {
  using Unit = typename TypeParam::Unit;
  const struct {
    const char* text;
    unsigned char value;
  } cases[] = {{"ab", 0xAB}, {"AB", 0xAB}, {"aB", 0xAB}, {"0f", 0x0F}, {"00", 0x00}, {"F0", 0xF0}};
  for (const auto& c : cases) {
    unsigned char value = 0;
    EXPECT_TRUE(TypeParam::fromHex(textOf<Unit>(c.text).data(), value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(CopyAssignmentTest, ReturnsTheAssignedObject) {
  CUtilByte byteA, byteB;
  CUtilHexStr narrowA, narrowB;
  CUtilHexWcStr wideA, wideB;
  EXPECT_EQ(&(byteA = byteB), &byteA);
  EXPECT_EQ(&(narrowA = narrowB), &narrowA);
  EXPECT_EQ(&(wideA = wideB), &wideA);
}

}  // namespace
