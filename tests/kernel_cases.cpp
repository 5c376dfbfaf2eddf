// SPDX-License-Identifier: MIT
// The members' kernels of each table against the scalar definition: all lengths up to a few
// hundred, every alignment within a vector block, every position of a bad unit, wide texts at
// odd addresses, texts that end right before an inaccessible page, and decoding in place. Also
// the list of tables the library makes for this CPU and the one its members take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cpu_features.h"
#include "dispatch/checking_tools.h"
#include "guard_page.h"
#include "guarded_buffer.h"
#include "impl/kernels.h"
#include "implementation_list.h"
#include "page_edges.h"
#include "random_text.h"
#include "widths.h"

namespace implementations {

namespace {

using byteconv::kernels::Wide;

// The baseline's table, SSE2 on x86-64 and NEON on little-endian 64-bit Arm, is in every build
// whose members may leave the scalar path.
#if (defined(__x86_64__) ||                                                  \
     (defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)) && \
    !defined(BYTECONV_ONLY_SCALAR)
constexpr bool kBaselineInBuild = true;
#else
constexpr bool kBaselineInBuild = false;
#endif

std::vector<std::string> supportedNames() {
  const auto list = byteconv::kernels::supportedKernels();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.count; ++i)
    names.push_back(list.tables[i]->name);
  return names;
}

// The list holds exactly the tables the CPU can run, fastest last, and the members' table is the
// fastest of them: a kernel missing for a CPU that has its features, or listed for one that lacks
// them, fails here whatever the other tests skip. The features come from cpuid, never from the
// library's own query.
TEST(ChoiceTest, SupportedKernelsAreWhatTheCpuRuns) {
  EXPECT_EQ(supportedNames(), cpu::expectedKernels(kBaselineInBuild));
}

TEST(ChoiceTest, MembersUseTheFastestTable) {
#if defined(BYTECONV_ONLY_SCALAR)
  const std::string expected = "scalar";
#else
  const std::string expected = cpu::bestKernel(kBaselineInBuild);
#endif
  EXPECT_EQ(byteconv::kernels::chosenKernels().name, expected);
  std::printf("kernels: %s chosen on this CPU\n", byteconv::kernels::chosenKernels().name);
}

constexpr std::size_t kMaxLength = 300;
constexpr std::size_t kOffsets = 64;  // covers every alignment within the widest block

// Output of one encoder into a canary buffer at the given offset; the whole buffer, canaries
// included, is the result, so stray writes count as differences.
template <class Unit, class Encode>
std::vector<Unit> encodedWith(Encode encode, const unsigned char* bytes, std::size_t count,
                              std::size_t units, std::size_t offset) {
  GuardedBuffer<Unit> out(units, offset);
  encode(bytes, count, out.data());
  return std::vector<Unit>(out.data() - GuardedBuffer<Unit>::kGuard,
                           out.data() + units + GuardedBuffer<Unit>::kGuard);
}

void checkEncodersMatchScalar(const Kernels& kernel) {
  std::mt19937 rng(5);
  for (std::size_t count = 0; count <= kMaxLength; ++count) {
    const std::vector<unsigned char> storage = randomBytes(rng, count + kOffsets);
    for (std::size_t offset = 0; offset < kOffsets; offset += count < 80 ? 1 : 7) {
      const unsigned char* bytes = storage.data() + offset;
      const std::size_t plain = 2 * count + 1;
      const std::size_t spaced = count == 0 ? 1 : 3 * count;
      ASSERT_EQ(encodedWith<char>(kernel.encode, bytes, count, plain, offset),
                encodedWith<char>(scalar().encode, bytes, count, plain, offset))
          << count << ' ' << offset;
      ASSERT_EQ(encodedWith<Wide>(kernel.encodeWide, bytes, count, plain, offset),
                encodedWith<Wide>(scalar().encodeWide, bytes, count, plain, offset))
          << count << ' ' << offset;
      ASSERT_EQ(encodedWith<char>(kernel.encodeSpaced, bytes, count, spaced, offset),
                encodedWith<char>(scalar().encodeSpaced, bytes, count, spaced, offset))
          << count << ' ' << offset;
      ASSERT_EQ(encodedWith<Wide>(kernel.encodeSpacedWide, bytes, count, spaced, offset),
                encodedWith<Wide>(scalar().encodeSpacedWide, bytes, count, spaced, offset))
          << count << ' ' << offset;
    }
  }
}

// Units that are no digits, including wide ones whose low byte is a digit or whose high bit is
// set, and the terminator itself (which cuts the text short).
template <class Unit>
std::vector<unsigned> badUnits() {
  std::vector<unsigned> units{0, ' ', '/', ':', '@', 'G', '`', 'g', 0x7F, 0x80, 0xB0, 0xC1, 0xFF};
  if (sizeof(Unit) > 1) {
    units.insert(units.end(), {0x100, 0x130, 0x141, 0x161, 0x3030, 0x7F30, 0x8030, 0xFF10, 0xFFFF});
  }
  return units;
}

template <class Unit>
void expectScanMatchesScalar(const Kernels& kernel, const Unit* text, const std::string& what) {
  std::size_t expectedLength = 12345, length = 12345;
  const auto scan = byteconv::kernels::scanOf(kernel, text);
  const bool expected = byteconv::kernels::scanOf(scalar(), text)(text, expectedLength);
  ASSERT_EQ(scan(text, length), expected) << what;
  ASSERT_EQ(length, expectedLength) << what;
}

template <class Unit>
void checkScanAtEveryOffset(const Kernels& kernel) {
  std::mt19937 rng(11);
  for (std::size_t length = 0; length <= kMaxLength; ++length) {
    const std::vector<Unit> valid = randomHexUnits<Unit>(rng, length);
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      std::vector<Unit> storage(offset, static_cast<Unit>('a'));  // digits before the text
      storage.insert(storage.end(), valid.begin(), valid.end());
      storage.insert(storage.end(), 64, static_cast<Unit>('b'));  // digits after its terminator
      expectScanMatchesScalar(kernel, storage.data() + offset,
                              std::to_string(length) + " at " + std::to_string(offset));
    }
  }
}

template <class Unit>
void checkScanWithBadUnitAnywhere(const Kernels& kernel) {
  std::mt19937 rng(13);
  const std::vector<unsigned> bad = badUnits<Unit>();
  for (std::size_t length = 1; length <= 160; ++length) {
    std::vector<Unit> text = randomHexUnits<Unit>(rng, length);
    for (std::size_t at = 0; at < length; ++at) {
      const Unit kept = text[at];
      const unsigned unit = bad[rng() % bad.size()];
      text[at] = static_cast<Unit>(unit);
      const std::size_t offset = rng() % kOffsets;
      std::vector<Unit> storage(offset, static_cast<Unit>('0'));
      storage.insert(storage.end(), text.begin(), text.end());
      expectScanMatchesScalar(
          kernel, storage.data() + offset,
          std::to_string(length) + ": " + std::to_string(unit) + " at " + std::to_string(at));
      text[at] = kept;
    }
  }
}

// Texts whose terminator is one of the last units before an inaccessible page.
template <class Unit>
void checkScanAtPageEnd(const Kernels& kernel) {
  GuardedPage page;
  ASSERT_TRUE(page.usable());
  std::mt19937 rng(17);
  for (std::size_t length = 0; length <= 200; ++length) {
    for (std::size_t slack = 0; slack < 4; ++slack) {  // units left between terminator and page
      std::vector<Unit> text = randomHexUnits<Unit>(rng, length);
      if (length > 0 && slack == 3) text[rng() % length] = static_cast<Unit>('x');
      Unit* placed = reinterpret_cast<Unit*>(page.end()) - (length + 1 + slack);
      std::memcpy(placed, text.data(), (length + 1) * sizeof(Unit));
      expectScanMatchesScalar(kernel, static_cast<const Unit*>(placed),
                              std::to_string(length) + " slack " + std::to_string(slack));
    }
  }
}

void checkScanMatchesScalarAtEveryOffset(const Kernels& kernel) {
  checkScanAtEveryOffset<char>(kernel);
  checkScanAtEveryOffset<Wide>(kernel);
}

void checkScanMatchesScalarWithABadUnitAnywhere(const Kernels& kernel) {
  checkScanWithBadUnitAnywhere<char>(kernel);
  checkScanWithBadUnitAnywhere<Wide>(kernel);
}

void checkScanNeverReadsIntoTheNextPage(const Kernels& kernel) {
  checkScanAtPageEnd<char>(kernel);
  checkScanAtPageEnd<Wide>(kernel);
}

// Wide texts at odd addresses, which callers on x86 pass from packed buffers. The scan reads them
// unit by unit: an aligned block taken from an odd address would be no block, and would cross
// into the next page. Every odd offset within the widest block, valid texts and texts with a
// bad unit, and texts whose terminator ends one or three bytes before an inaccessible page.
void checkScanReadsWideTextsAtOddAddresses(const Kernels& kernel) {
  std::mt19937 rng(29);
  const std::vector<unsigned> bad = badUnits<Wide>();
  std::vector<unsigned char> memory;
  for (std::size_t length = 0; length <= 200; ++length) {
    std::vector<Wide> text = randomHexUnits<Wide>(rng, length);
    if (length > 0 && length % 3 == 0)
      text[rng() % length] = static_cast<Wide>(bad[rng() % bad.size()]);
    for (std::size_t offset = 1; offset < 128; offset += 2) {
      expectScanMatchesScalar(kernel, placedAt(memory, offset, text),
                              std::to_string(length) + " at byte " + std::to_string(offset));
    }
  }
  GuardedPage page;
  ASSERT_TRUE(page.usable());
  for (std::size_t length = 0; length <= 200; ++length) {
    for (std::size_t slack : {1, 3}) {  // bytes between the terminator and the page
      const std::vector<Wide> text = randomHexUnits<Wide>(rng, length);
      unsigned char* placed = page.end() - slack - text.size() * sizeof(Wide);
      std::memcpy(placed, text.data(), text.size() * sizeof(Wide));
      expectScanMatchesScalar(kernel, reinterpret_cast<const Wide*>(placed),
                              std::to_string(length) + " slack " + std::to_string(slack));
    }
  }
}

template <class Unit>
void checkDecode(const Kernels& kernel) {
  std::mt19937 rng(19);
  for (std::size_t pairs = 0; pairs <= kMaxLength; ++pairs) {
    const std::vector<Unit> text = randomHexUnits<Unit>(rng, 2 * pairs + 2 * kOffsets);
    for (std::size_t offset = 0; offset < kOffsets; offset += pairs < 80 ? 1 : 7) {
      const Unit* digits = text.data() + offset;
      GuardedBuffer<unsigned char> expected(pairs, offset), actual(pairs, offset);
      byteconv::kernels::decodeOf(scalar(), digits)(digits, pairs, expected.data());
      byteconv::kernels::decodeOf(kernel, digits)(digits, pairs, actual.data());
      ASSERT_EQ(std::vector<unsigned char>(actual.data(), actual.data() + pairs),
                std::vector<unsigned char>(expected.data(), expected.data() + pairs))
          << pairs << ' ' << offset;
      ASSERT_TRUE(actual.untouchedOutside(0, pairs));
    }
  }
}

void checkDecodeMatchesScalar(const Kernels& kernel) {
  checkDecode<char>(kernel);
  checkDecode<Wide>(kernel);
}

void checkDecodesWideTextsAtOddAddresses(const Kernels& kernel) {
  std::mt19937 rng(31);
  std::vector<unsigned char> memory;
  for (std::size_t pairs = 0; pairs <= kMaxLength; pairs += 1 + pairs / 32) {
    const std::vector<Wide> text = randomHexUnits<Wide>(rng, 2 * pairs);
    std::vector<unsigned char> expected(pairs);
    scalar().decodeWide(text.data(), pairs, expected.data());
    for (std::size_t offset = 1; offset < 128; offset += 2) {
      const Wide* digits = placedAt(memory, offset, text);
      GuardedBuffer<unsigned char> actual(pairs);
      kernel.decodeWide(digits, pairs, actual.data());
      ASSERT_EQ(std::vector<unsigned char>(actual.data(), actual.data() + pairs), expected)
          << pairs << " pairs at byte " << offset;
      ASSERT_TRUE(actual.untouchedOutside(0, pairs));
    }
  }
}

// Decoding into the text's own memory, or into memory that starts a few bytes before it, gives
// the bytes that decoding into a separate array gives: the output never overtakes the digits
// still to be read. Nothing before the output is touched.
template <class Unit>
void checkDecodeInPlace(const Kernels& kernel) {
  constexpr std::size_t kLead = 8;  // bytes between the output's earliest start and the text
  std::mt19937 rng(23);
  for (std::size_t pairs = 0; pairs <= kMaxLength; ++pairs) {
    const std::vector<Unit> text = randomHexUnits<Unit>(rng, 2 * pairs);
    std::vector<unsigned char> expected(pairs);
    byteconv::kernels::decodeOf(scalar(), text.data())(text.data(), pairs, expected.data());
    for (std::size_t before = 0; before <= kLead; before += sizeof(Unit) == 1 ? 1 : 3) {
      GuardedBuffer<unsigned char> memory(kLead + text.size() * sizeof(Unit));
      auto* digits = reinterpret_cast<Unit*>(memory.data() + kLead);
      std::memcpy(digits, text.data(), text.size() * sizeof(Unit));
      unsigned char* out = memory.data() + kLead - before;
      byteconv::kernels::decodeOf(kernel, digits)(digits, pairs, out);
      ASSERT_EQ(std::vector<unsigned char>(out, out + pairs), expected)
          << pairs << " pairs, output " << before << " bytes before the text";
      ASSERT_TRUE(memory.untouchedOutside(kLead - before, kLead + text.size() * sizeof(Unit)));
    }
  }
}

void checkDecodeInPlaceMatchesScalar(const Kernels& kernel) {
  checkDecodeInPlace<char>(kernel);
  checkDecodeInPlace<Wide>(kernel);
}

// Every pair of digit characters decodes to the same byte as the scalar definition, in blocks
// long enough for every vector width.
void checkDecodesEveryDigitPair(const Kernels& kernel) {
  static const char digits[] = "0123456789abcdefABCDEF";
  std::string text;
  for (int high = 0; high < 22; ++high) {
    for (int low = 0; low < 22; ++low)
      text += {digits[high], digits[low]};
  }
  const std::size_t pairs = text.size() / 2;
  std::vector<unsigned char> expected(pairs), actual(pairs);
  scalar().decode(text.c_str(), pairs, expected.data());
  kernel.decode(text.c_str(), pairs, actual.data());
  EXPECT_EQ(actual, expected);
  const std::vector<Wide> wide = textOf<Wide>(text);
  kernel.decodeWide(wide.data(), pairs, actual.data());
  EXPECT_EQ(actual, expected);
}

// Texts and outputs against an inaccessible page on either side, at every alignment and, for wide
// text, odd addresses: a scan or decode that reads before the text or past its end, or an encoder
// that writes outside its output, faults; the results are the scalar definition's on aligned
// memory.
template <class Unit>
void checkAtPageEdges(const Kernels& kernel) {
  GuardedPage page, outPage;
  ASSERT_TRUE(page.usable() && outPage.usable());
  std::mt19937 rng(53);
  for (std::size_t length = 0; length <= 160; length += 1 + length / 32) {
    std::vector<Unit> text = randomHexUnits<Unit>(rng, length);
    std::vector<unsigned char> bytes(length / 2);
    byteconv::kernels::decodeOf(scalar(), text.data())(text.data(), length / 2, bytes.data());
    const bool bad = length % 3 == 1;  // then the text is only scanned
    if (bad) text[rng() % length] = static_cast<Unit>('g');
    std::size_t expectedLength = 12345;
    const bool expected =
        byteconv::kernels::scanOf(scalar(), text.data())(text.data(), expectedLength);
    forEachPageEdge(page, text.size() * sizeof(Unit), [&](unsigned char* at) {
      const Unit* placed = placeUnits(at, text);
      std::size_t scanned = 12345;
      ASSERT_EQ(byteconv::kernels::scanOf(kernel, placed)(placed, scanned), expected) << length;
      ASSERT_EQ(scanned, expectedLength) << length;
      if (bad) return;
      std::vector<unsigned char> decoded(length / 2);
      byteconv::kernels::decodeOf(kernel, placed)(placed, length / 2, decoded.data());
      ASSERT_EQ(decoded, bytes) << length << " at " << static_cast<const void*>(at);
    });
    forEachPageEdge(outPage, bytes.size(), [&](unsigned char* out) {
      if (bad) return;
      const CanariesAround canaries(outPage, out, bytes.size());
      const Unit* digits = text.data();
      byteconv::kernels::decodeOf(kernel, digits)(digits, bytes.size(), out);
      ASSERT_EQ(std::vector<unsigned char>(out, out + bytes.size()), bytes) << length;
      ASSERT_TRUE(canaries.untouched()) << length;
    });
    for (bool spaced : {false, true}) {
      const std::size_t units =
          spaced ? (bytes.empty() ? 1 : 3 * bytes.size()) : 2 * bytes.size() + 1;
      std::vector<Unit> expectedText(units);
      const auto encode = spaced ? byteconv::kernels::encodeSpacedOf(kernel, expectedText.data())
                                 : byteconv::kernels::encodeOf(kernel, expectedText.data());
      const auto reference = spaced
                                 ? byteconv::kernels::encodeSpacedOf(scalar(), expectedText.data())
                                 : byteconv::kernels::encodeOf(scalar(), expectedText.data());
      reference(bytes.data(), bytes.size(), expectedText.data());
      forEachPageEdge(outPage, units * sizeof(Unit), [&](unsigned char* at) {
        const CanariesAround canaries(outPage, at, units * sizeof(Unit));
        encode(bytes.data(), bytes.size(), reinterpret_cast<Unit*>(at));
        ASSERT_EQ(unitsAt<Unit>(at, units), expectedText) << length << " spaced " << spaced;
        ASSERT_TRUE(canaries.untouched()) << length << " spaced " << spaced;
      });
    }
  }
}

void checkAtPageEdges(const Kernels& kernel) {
  checkAtPageEdges<char>(kernel);
  checkAtPageEdges<Wide>(kernel);
}

// The scan reads unit by unit under valgrind's tools that check each access (memcheck would
// report its whole-block reads, helgrind and DRD could see them race), and only under those:
// callgrind and cachegrind keep the native path, so the instruction counts they give are those
// of a native run. valgrind preloads its tool's own library.
TEST(CheckingToolsTest, OnlyAccessCheckersTurnTheScanScalar) {
  const char* preload = std::getenv("LD_PRELOAD");
  bool checker = false;
  for (const char* tool : {"vgpreload_memcheck", "vgpreload_helgrind", "vgpreload_drd"})
    checker = checker || (preload != nullptr && std::strstr(preload, tool) != nullptr);
  EXPECT_EQ(byteconv::kernels::runningUnderAccessChecker(), checker);
}

}  // namespace

std::vector<Operation> kernelOperations() {
  return {
      ofTable("KernelEncoders", checkEncodersMatchScalar),
      ofTable("KernelScanAtEveryOffset", checkScanMatchesScalarAtEveryOffset),
      ofTable("KernelScanWithABadUnitAnywhere", checkScanMatchesScalarWithABadUnitAnywhere),
      ofTable("KernelScanAtPageEnd", checkScanNeverReadsIntoTheNextPage),
      ofTable("KernelScanOfWideTextsAtOddAddresses", checkScanReadsWideTextsAtOddAddresses),
      ofTable("KernelDecode", checkDecodeMatchesScalar),
      ofTable("KernelDecodeOfWideTextsAtOddAddresses", checkDecodesWideTextsAtOddAddresses),
      ofTable("KernelDecodeInPlace", checkDecodeInPlaceMatchesScalar),
      ofTable("KernelDecodeOfEveryDigitPair", checkDecodesEveryDigitPair),
      ofTable("KernelAtPageEdges", checkAtPageEdges),
  };
}

}  // namespace implementations
