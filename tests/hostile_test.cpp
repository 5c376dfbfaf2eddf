// SPDX-License-Identifier: MIT
// Hostile arguments through the public members: null pointers in every position, extreme counts
// and capacities, units beyond ASCII, and texts that end right before an inaccessible page.
// Every refused call returns its refusal value and writes nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "guard_page.h"
#include "guarded_buffer.h"
#include "model.h"
#include "widths.h"

namespace {

using Widths = ::testing::Types<Narrow, Wide>;

template <class Width>
class HostileTest : public ::testing::Test {};
TYPED_TEST_SUITE(HostileTest, Widths, WidthName);

const unsigned char kBytes[] = {0x01, 0xAB, 0xFF};
const int kExtremes[] = {0, 1, -1, INT_MIN, INT_MAX};

// Counts and capacities of 0, 1, -1, INT_MIN and INT_MAX in every combination, over the three
// bytes (a count above 3 is only passed with a capacity that keeps the read inside them).
TYPED_TEST(HostileTest, EncodersWithExtremeCountsAndCapacities) {
  using Unit = typename TypeParam::Unit;
  for (int count : kExtremes) {
    for (int capacity : kExtremes) {
      if (count > 3 && capacity / 2 > 3) continue;
      const bool refused = count < 0 || capacity < 0;
      const int n = refused ? 0 : std::min(count, capacity / 2);
      for (auto encode : {TypeParam::encode, TypeParam::encodeSpaced}) {
        GuardedBuffer<Unit> out(16);
        EXPECT_EQ(encode(kBytes, count, out.data(), capacity), refused ? -1 : 2 * n)
            << count << ' ' << capacity;
        EXPECT_TRUE(refused ? out.untouched() : out.untouchedOutside(0, 3 * n + 1));
        GuardedBuffer<Unit> unused(4);
        EXPECT_EQ(encode(nullptr, count, unused.data(), capacity), count == 0 && !refused ? 0 : -1);
        EXPECT_EQ(encode(kBytes, count, nullptr, capacity), -1);
        EXPECT_EQ(encode(nullptr, count, nullptr, capacity), -1);
      }
    }
  }
}

TYPED_TEST(HostileTest, DecoderWithExtremeCapacitiesAndNulls) {
  using Unit = typename TypeParam::Unit;
  const auto text = textOf<Unit>("01abFF");
  for (int capacity : kExtremes) {
    GuardedBuffer<unsigned char> out(8);
    const int expected = capacity < 0 ? -1 : std::min(capacity, 3);
    EXPECT_EQ(TypeParam::decode(text.data(), out.data(), capacity), expected) << capacity;
    EXPECT_TRUE(out.untouchedOutside(0, expected < 0 ? 0 : expected));
    EXPECT_EQ(TypeParam::decode(nullptr, out.data(), capacity), -1);
    EXPECT_EQ(TypeParam::decode(text.data(), nullptr, capacity), -1);
    EXPECT_EQ(TypeParam::decode(nullptr, nullptr, capacity), -1);
  }
}

TYPED_TEST(HostileTest, SingleByteMembersWithNulls) {
  unsigned char value = 0x5C;
  EXPECT_FALSE(TypeParam::fromHex(nullptr, value));
  EXPECT_EQ(value, 0x5C);
  EXPECT_FALSE(TypeParam::toHex(0, nullptr));
  EXPECT_FALSE(TypeParam::toBin(0, nullptr));
  EXPECT_FALSE(TypeParam::toDec(0, nullptr));
  EXPECT_FALSE(TypeParam::isHex(nullptr));
}

// Units that only look like digits: above 0x7F, full-width digits, and 0x0100 + '0', whose low
// byte is a digit. Each is refused wherever it stands.
TEST(HostileTest, WideUnitsThatOnlyLookLikeDigits) {
  for (unsigned unit : {0x80u, 0xB0u, 0xFFu, 0x130u, 0x146u, 0x166u, 0xFF10u, 0xFF21u}) {
    for (std::size_t at = 0; at < 4; ++at) {
      std::vector<unsigned> codes{'0', '1', 'a', 'B'};
      codes[at] = unit;
      const auto text = textOfCodes<unsigned short>(codes);
      GuardedBuffer<unsigned char> out(4);
      EXPECT_FALSE(CUtilHexWcStr::isHexWcStr(text.data())) << unit << ' ' << at;
      EXPECT_EQ(CUtilHexWcStr::toByteArray(text.data(), out.data(), 2), -1);
      EXPECT_TRUE(out.untouched());
      unsigned char value = 0x5C;
      EXPECT_FALSE(CUtilByte::fromHexWcStr(text.data() + (at / 2) * 2, value));
      EXPECT_EQ(value, 0x5C);
    }
  }
}

// Texts whose terminator is the last unit before an inaccessible page: every member that reads
// a text stops at the terminator (a read beyond it faults).
TYPED_TEST(HostileTest, TextsEndingAtAnInaccessiblePage) {
  using Unit = typename TypeParam::Unit;
  GuardedPage page;
  ASSERT_TRUE(page.usable());
  const char* const texts[] = {"",
                               "0",
                               "ab",
                               "abc",
                               "0123456789abcdefABCDEF0123456789abcdef01",
                               "0123456789abcdefABCDEF0123456789abcdef0g",
                               "zz"};
  for (const char* codes : texts) {
    const auto text = textOf<Unit>(codes);
    Unit* placed = reinterpret_cast<Unit*>(page.end()) - text.size();
    std::memcpy(placed, text.data(), text.size() * sizeof(Unit));
    const std::size_t length = text.size() - 1;
    const bool hex = length % 2 == 0 && std::string(codes).find_first_not_of(
                                            "0123456789abcdefABCDEF") == std::string::npos;
    EXPECT_EQ(TypeParam::isHex(placed), hex) << codes;
    unsigned char bytes[32];
    EXPECT_EQ(TypeParam::decode(placed, bytes, 32), hex ? static_cast<int>(length / 2) : -1);
    unsigned char value = 0;
    EXPECT_EQ(TypeParam::fromHex(placed, value), length == 2 && hex) << codes;
  }
}

// Wide texts at odd addresses (from packed buffers), at every odd offset within a vector block
// and ending one byte before an inaccessible page: each member reads them as it reads any text,
// and none reads an aligned block from such an address, which would cross into the next page.
TEST(HostileTest, WideTextsAtOddAddresses) {
  GuardedPage page;
  ASSERT_TRUE(page.usable());
  std::vector<std::vector<unsigned char>> memories(22);  // one per odd offset below
  const std::string digits = "0123456789abcdefABCDEF0123456789abcdef0123456789abcdefABCDEF01";
  for (std::size_t length = 0; length <= digits.size(); ++length) {
    for (const bool bad : {false, true}) {
      std::string codes = digits.substr(0, length);
      if (bad && length > 0) codes[length / 2] = 'g';
      const auto text = textOf<unsigned short>(codes);
      const bool hex = length % 2 == 0 && !(bad && length > 0);
      const int result = hex ? static_cast<int>(length / 2) : -1;
      const auto expected = hex ? model::bytesOf(codes) : std::vector<unsigned char>{};
      std::vector<const unsigned short*> places;
      for (std::size_t offset = 1; offset < 128; offset += 6)
        places.push_back(placedAt(memories[offset / 6], offset, text));
      auto* atPageEnd = page.end() - 1 - text.size() * sizeof(unsigned short);
      std::memcpy(atPageEnd, text.data(), text.size() * sizeof(unsigned short));
      places.push_back(reinterpret_cast<const unsigned short*>(atPageEnd));
      for (const unsigned short* placed : places) {
        EXPECT_EQ(CUtilHexWcStr::isHexWcStr(placed), hex) << codes;
        GuardedBuffer<unsigned char> out(32);
        ASSERT_EQ(CUtilHexWcStr::toByteArray(placed, out.data(), 32), result) << codes;
        EXPECT_EQ(std::vector<unsigned char>(out.data(), out.data() + expected.size()), expected);
        unsigned char value = 0;
        EXPECT_EQ(CUtilByte::fromHexWcStr(placed, value), hex && length == 2) << codes;
      }
    }
  }
}

}  // namespace
