// SPDX-License-Identifier: MIT
// The path each bulk member takes for long inputs, against the CPU's features as this test finds
// them with cpuid: the AVX2 kernels on a CPU with AVX2 (or AVX-512), the SSE4.1 ones on a CPU with
// SSE4.1 and SSSE3 only, the scalar code on any other. A build with path probes calls the hook
// below from each vector block loop that runs; without probes the library never calls it.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <byteconv.h>

#include "c_widths.h"
#include "cpu_features.h"
#include "widths.h"

namespace {

std::vector<std::string> tablesRan;

}  // namespace

extern "C" void byteconvKernelsRan(const char* table) {
  tablesRan.emplace_back(table);
}

namespace {

using Widths = ::testing::Types<Narrow, Wide>;

template <class Width>
class PathTest : public ::testing::Test {};
TYPED_TEST_SUITE(PathTest, Widths, WidthName);

// The tables whose block loops a long call of an encoder (`encoder`) or of the scan and decode runs
// (a decode runs two, the scan's and the decode's): the CPU's fastest, or none on the scalar path;
// AVX-512's members encode with AVX2's block loops and scan and decode with their own.
std::set<std::string> expectedRun(bool encoder) {
#if defined(BYTECONV_ONLY_SCALAR)
  (void)encoder;
  return {};
#else
  const std::string best = cpu::bestKernel(true);
  if (best == "scalar") return {};
  if (best == "avx512" && encoder) return {"avx2"};
  return {best};
#endif
}

template <class Call>
std::set<std::string> tablesRunBy(Call call) {
  tablesRan.clear();
  call();
  return {tablesRan.begin(), tablesRan.end()};
}

TYPED_TEST(PathTest, LongInputsTakeTheCpusFastestKernels) {
  using Unit = typename TypeParam::Unit;
  constexpr int kBytes = 256;  // beyond every short path in the members
  std::vector<unsigned char> bytes(kBytes);
  for (int i = 0; i < kBytes; ++i)
    bytes[i] = static_cast<unsigned char>(i * 7);
  std::vector<Unit> text(3 * kBytes);
  const std::set<std::string> encoders = expectedRun(true), texts = expectedRun(false);

  EXPECT_EQ(tablesRunBy([&] { TypeParam::encode(bytes.data(), kBytes, text.data(), 2 * kBytes); }),
            encoders)
      << "fromByteArray";
  EXPECT_EQ(tablesRunBy([&] { EXPECT_TRUE(TypeParam::isHex(text.data())); }), texts) << "isHexStr";
  std::vector<unsigned char> back(kBytes);
  EXPECT_EQ(
      tablesRunBy([&] { EXPECT_EQ(TypeParam::decode(text.data(), back.data(), kBytes), kBytes); }),
      texts)
      << "toByteArray";
  EXPECT_EQ(back, bytes);
  const auto ran =
      tablesRunBy([&] { TypeParam::encodeSpaced(bytes.data(), kBytes, text.data(), 2 * kBytes); });
  EXPECT_EQ(ran, encoders) << "fromByteArrayWithWS";
  std::printf("paths: %s members took %s\n", TypeParam::kName,
              ran.empty() ? "scalar" : ran.begin()->c_str());
}

// The table whose kernels the C interface's longer inputs take: that of the newest implementation
// the CPU runs; none where that one's longer inputs take the scalar definition (SSE2), or for NEON,
// whose spaced decoder has no block loop that tells its path (and whose builds carry no probes).
std::set<std::string> expectedTextRun() {
#if defined(BYTECONV_ONLY_SCALAR)
  return {};
#else
  const std::string best = cpu::runnableImplementations().back();
  if (best == "scalar" || best == "sse2" || best == "neon") return {};
  return {best};
#endif
}

// The C functions, through the widths of c_widths.h.
template <class Width>
class CPathTest : public ::testing::Test {};
using CWidths = ::testing::Types<c_widths::Narrow8, c_widths::Wide16>;
TYPED_TEST_SUITE(CPathTest, CWidths, c_widths::WidthName);

// A long text of pairs with white space of uneven widths between them, which the spaced decoders
// squeeze through their own instruction set's block decoder. Each variant's C functions must take
// their own implementation's table.
TYPED_TEST(CPathTest, SpacedDecodeTakesTheCpusFastestTable) {
  using Unit = typename TypeParam::Unit;
  static const char kSpaces[][4] = {" ", "\t", "  ", "\r\n", "", " \n "};
  std::vector<Unit> text;
  std::vector<unsigned char> expected;
  for (unsigned pair = 0; pair < 300; ++pair) {
    const unsigned value = pair * 37 % 256;
    text.push_back(static_cast<Unit>("0123456789abcdef"[value >> 4]));
    text.push_back(static_cast<Unit>("0123456789ABCDEF"[value & 15]));
    for (const char* space = kSpaces[pair * 7 % 6]; *space != 0; ++space)
      text.push_back(static_cast<Unit>(*space));
    expected.push_back(static_cast<unsigned char>(value));
  }
  std::vector<unsigned char> bytes(expected.size());
  std::size_t stop = 0;
  const auto ran = tablesRunBy([&] {
    EXPECT_EQ(TypeParam::decode(bytes.data(), bytes.size(), text.data(), text.size(),
                                BYTECONV_SKIP_SPACE, &stop),
              static_cast<std::ptrdiff_t>(expected.size()));
  });
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(ran, expectedTextRun()) << "byteconv_hex_decode with BYTECONV_SKIP_SPACE";
}

// Long inputs of the C functions' other kernels: lowercase and spaced encodes, the digit search of
// a check, the white-space scan and the digit count of texts with units to skip. Each takes its
// variant's own implementation's table.
TYPED_TEST(CPathTest, CFunctionsTakeTheCpusFastestTable) {
  using Unit = typename TypeParam::Unit;
  std::vector<unsigned char> bytes(300);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<unsigned char>(i * 11);
  std::vector<Unit> text(3 * bytes.size());
  const auto encode = [&](unsigned flags) {
    return TypeParam::encode(text.data(), text.size(), bytes.data(), bytes.size(), flags);
  };
  const auto check = [&](std::size_t length, unsigned flags) {
    return TypeParam::check(text.data(), length, flags, nullptr);
  };
  const auto count = static_cast<std::ptrdiff_t>(bytes.size());
  const std::set<std::string> expected = expectedTextRun();
  EXPECT_EQ(tablesRunBy([&] { EXPECT_EQ(encode(BYTECONV_LOWER), 2 * count); }), expected)
      << "byteconv_hex_encode with BYTECONV_LOWER";
  EXPECT_EQ(tablesRunBy([&] { EXPECT_EQ(check(2 * bytes.size(), 0), count); }), expected)
      << "byteconv_hex_check";
  EXPECT_EQ(tablesRunBy([&] { EXPECT_EQ(encode(BYTECONV_SPACED), 3 * count - 1); }), expected)
      << "byteconv_hex_encode with BYTECONV_SPACED";
  EXPECT_EQ(
      tablesRunBy([&] { EXPECT_EQ(check(3 * bytes.size() - 1, BYTECONV_SKIP_SPACE), count); }),
      expected)
      << "byteconv_hex_check with BYTECONV_SKIP_SPACE";
  for (Unit& unit : text)
    unit = unit == ' ' ? static_cast<Unit>(':') : unit;
  EXPECT_EQ(
      tablesRunBy([&] { EXPECT_EQ(check(3 * bytes.size() - 1, BYTECONV_SKIP_NON_DIGITS), count); }),
      expected)
      << "byteconv_hex_check with BYTECONV_SKIP_NON_DIGITS";
}

}  // namespace
