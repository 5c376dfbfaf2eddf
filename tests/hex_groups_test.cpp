// SPDX-License-Identifier: MIT
// byteconv_hex_encode_groups and its 16-bit twin: every count and group size against a model
// that inserts the spaces itself, canaries around every output, the refusals, and the groups
// read back by decode.
#include <byteconv.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "c_widths.h"
#include "guarded_buffer.h"
#include "model.h"

namespace {

using namespace c_widths;

template <class Width>
class HexGroupsTest : public ::testing::Test {};
using Widths = ::testing::Types<Narrow8, Wide16>;
TYPED_TEST_SUITE(HexGroupsTest, Widths, WidthName);

// The text of `bytes` with a space after every `group` bytes but the last; group 0 is one group.
std::string modelGroups(const std::vector<unsigned char>& bytes, std::size_t group, bool lower) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && group > 0 && i % group == 0) text += ' ';
    text += model::hexOf(bytes[i]);
  }
  return lower ? lowered(text) : text;
}

// Every count up to 70 with every group up to beyond it, in an output of exactly the result's
// size; one unit less is ERR_SPACE and writes nothing.
TYPED_TEST(HexGroupsTest, WritesExactlyTheModelText) {
  using Unit = typename TypeParam::Unit;
  std::mt19937 rng(5);
  for (std::size_t count = 0; count <= 70; ++count) {
    const std::vector<unsigned char> bytes = randomBytes(rng, count);
    for (std::size_t group = 0; group <= 72; ++group) {
      for (unsigned flags : {0u, BYTECONV_LOWER}) {
        const std::string expected = modelGroups(bytes, group, flags != 0);
        GuardedBuffer<Unit> out(expected.size());
        ASSERT_EQ(
            TypeParam::encodeGroups(out.data(), expected.size(), bytes.data(), count, group, flags),
            static_cast<std::ptrdiff_t>(expected.size()))
            << count << " group " << group;
        ASSERT_EQ(std::vector<Unit>(out.data(), out.data() + expected.size()),
                  unitsOf<Unit>(expected))
            << count << " group " << group;
        ASSERT_TRUE(out.untouchedOutside(0, expected.size())) << count << " group " << group;
        if (count == 0) continue;
        GuardedBuffer<Unit> small(expected.size() - 1);
        ASSERT_EQ(
            TypeParam::encodeGroups(small.data(), small.size(), bytes.data(), count, group, flags),
            BYTECONV_ERR_SPACE);
        ASSERT_TRUE(small.untouched());
      }
    }
  }
}

// Arrays long enough for the plain encode's vector paths, in the group sizes of dumps and in odd
// ones, read back by decode with white space skipped.
TYPED_TEST(HexGroupsTest, LongArraysMatchTheModelAndDecodeBack) {
  using Unit = typename TypeParam::Unit;
  std::mt19937 rng(7);
  const std::vector<unsigned char> bytes = randomBytes(rng, 100003);
  for (std::size_t group : {1, 2, 3, 4, 7, 8, 16, 33, 256}) {
    const std::string expected = modelGroups(bytes, group, true);
    std::vector<Unit> text(expected.size());
    ASSERT_EQ(TypeParam::encodeGroups(text.data(), text.size(), bytes.data(), bytes.size(), group,
                                      BYTECONV_LOWER),
              static_cast<std::ptrdiff_t>(expected.size()));
    ASSERT_EQ(text, unitsOf<Unit>(expected)) << "group " << group;
    std::vector<unsigned char> back(bytes.size());
    ASSERT_EQ(TypeParam::decode(back.data(), back.size(), text.data(), text.size(),
                                BYTECONV_SKIP_SPACE, nullptr),
              static_cast<std::ptrdiff_t>(bytes.size()));
    ASSERT_EQ(back, bytes) << "group " << group;
  }
}

TYPED_TEST(HexGroupsTest, RefusesBadArgumentsWritingNothing) {
  using Unit = typename TypeParam::Unit;
  const unsigned char bytes[] = {0x01, 0xAB, 0xFF};
  const std::size_t huge = static_cast<std::size_t>(PTRDIFF_MAX) / 2 + 1;
  struct Case {
    bool nullText;
    std::size_t capacity;
    bool nullBytes;
    std::size_t count;
    std::size_t group;
    unsigned flags;
    std::ptrdiff_t result;
  } cases[] = {
      {false, 9, false, 3, 2, BYTECONV_SPACED, BYTECONV_ERR_ARGUMENT},
      {false, 9, false, 3, 2, BYTECONV_SKIP_SPACE, BYTECONV_ERR_ARGUMENT},
      {false, 9, false, 3, 2, 0x80000000u, BYTECONV_ERR_ARGUMENT},
      {true, 9, false, 3, 2, 0, BYTECONV_ERR_ARGUMENT},
      {false, 9, true, 3, 2, 0, BYTECONV_ERR_ARGUMENT},
      {false, 9, false, huge, 0, 0, BYTECONV_ERR_ARGUMENT},
      {false, 9, false, huge - 1, 1, 0, BYTECONV_ERR_ARGUMENT},  // 2n fits, the spaces do not
      // The largest counts whose digits, and then whose one space, just fit: refused for room.
      {false, 9, false, huge - 1, 0, 0, BYTECONV_ERR_SPACE},
      {false, 9, false, huge - 1, huge / 2, 0, BYTECONV_ERR_SPACE},
      {false, 6, false, 3, 1, 0, BYTECONV_ERR_SPACE},
      {false, 0, false, 3, 0, 0, BYTECONV_ERR_SPACE},
      {true, 0, true, 0, 2, BYTECONV_LOWER, 0},
      {false, 0, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    GuardedBuffer<Unit> out(9);
    EXPECT_EQ(TypeParam::encodeGroups(c.nullText ? nullptr : out.data(), c.capacity,
                                      c.nullBytes ? nullptr : bytes, c.count, c.group, c.flags),
              c.result)
        << "capacity " << c.capacity << " count " << c.count << " group " << c.group;
    EXPECT_TRUE(out.untouched()) << "count " << c.count << " group " << c.group;
  }
}

}  // namespace
