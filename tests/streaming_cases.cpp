// SPDX-License-Identifier: MIT
// The long-input kernels' streaming paths against the scalar definition. The streaming tables
// take the size past which they stream as an argument, so a small one runs those paths on small
// inputs: counts around the block sizes and around the threshold, every start of the output
// within a cache line, unaligned texts, and decodes whose output overlaps their text. Each
// table's own kernels then run once past the registry's threshold, and its scans over texts long
// enough to be tested in groups of blocks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>
#include <vector>

#include "dispatch/registry.h"
#include "guard_page.h"
#include "guarded_buffer.h"
#include "impl/kernels.h"
#include "implementation_list.h"
#include "page_edges.h"
#include "random_text.h"

#if defined(__SANITIZE_ADDRESS__)
#define BYTECONV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BYTECONV_TEST_ASAN 1
#endif
#endif
#if defined(BYTECONV_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace implementations {

namespace {

using byteconv::kernels::Wide;

// Around the blocks of 16, 32 and 64 bytes or pairs, and a few lines of output.
const std::size_t kCounts[] = {16, 17, 31, 32, 33, 63, 64, 65, 95, 96, 97, 127, 128, 129, 255, 257};
constexpr std::size_t kLine = 64;

// Always streaming, streaming by one byte, and just not.
std::vector<std::size_t> thresholdsAround(std::size_t bytes) {
  return {0, bytes - 1, bytes};
}

// A copy of `text` starting `start` units into its vector.
template <class Unit>
std::vector<Unit> placedCopy(const std::vector<Unit>& text, std::size_t start) {
  std::vector<Unit> shifted(start, Unit{'0'});
  shifted.insert(shifted.end(), text.begin(), text.end());
  return shifted;
}

auto encodeOf(const StreamingKernels& k, char*) {
  return k.encode;
}
auto encodeOf(const StreamingKernels& k, Wide*) {
  return k.encodeWide;
}
auto encodeDigitsOf(const StreamingKernels& k, char*) {
  return k.encodeDigits;
}
auto encodeDigitsOf(const StreamingKernels& k, Wide*) {
  return k.encodeDigitsWide;
}
auto decodeOf(const StreamingKernels& k, const char*) {
  return k.decode;
}
auto decodeOf(const StreamingKernels& k, const Wide*) {
  return k.decodeWide;
}

// The members' encoder (with its terminator) and the C interface's (either case) into an output
// at every start within a cache line.
template <class Unit>
void checkEncoders(const StreamingKernels& table) {
  std::mt19937 rng(7);
  const auto members = encodeOf(table, static_cast<Unit*>(nullptr));
  const auto digits = encodeDigitsOf(table, static_cast<Unit*>(nullptr));
  for (std::size_t count : kCounts) {
    const auto bytes = randomBytes(rng, count);
    GuardedBuffer<Unit> expected(2 * count + 1), expectedLower(2 * count);
    encodeOf(scalar(), expected.data())(bytes.data(), count, expected.data());
    encodeDigitsOf(scalar(), expectedLower.data())(bytes.data(), count, expectedLower.data(), true);
    for (std::size_t threshold : thresholdsAround(2 * count * sizeof(Unit))) {
      for (std::size_t offset = 0; offset < kLine / sizeof(Unit); ++offset) {
        SCOPED_TRACE(testing::Message() << count << " bytes, threshold " << threshold
                                        << ", output at unit " << offset);
        if (members != nullptr) {
          GuardedBuffer<Unit> out(2 * count + 1, offset);
          members(bytes.data(), count, out.data(), threshold);
          EXPECT_EQ(0, std::memcmp(out.data(), expected.data(), (2 * count + 1) * sizeof(Unit)));
          EXPECT_TRUE(out.untouchedOutside(0, 2 * count + 1));
        }
        GuardedBuffer<Unit> lower(2 * count, offset);
        digits(bytes.data(), count, lower.data(), true, threshold);
        EXPECT_EQ(0, std::memcmp(lower.data(), expectedLower.data(), 2 * count * sizeof(Unit)));
        EXPECT_TRUE(lower.untouchedOutside(0, 2 * count));
      }
    }
  }
}

void checkStreamingEncoders(const StreamingKernels& table) {
  checkEncoders<char>(table);
  checkEncoders<Wide>(table);
}

// Digits of both cases at unaligned starts into an output at every start within a line. A table
// whose members' kernels are another table's has no decode of its own.
template <class Unit>
void checkDecode(const StreamingKernels& table) {
  const auto decode = decodeOf(table, static_cast<const Unit*>(nullptr));
  if (decode == nullptr) return;
  std::mt19937 rng(11);
  for (std::size_t pairs : kCounts) {
    const std::vector<Unit> text = randomHexUnits<Unit>(rng, 2 * pairs);
    std::vector<unsigned char> expected(pairs);
    decodeOf(scalar(), text.data())(text.data(), pairs, expected.data());
    for (std::size_t threshold : thresholdsAround(2 * pairs * sizeof(Unit))) {
      for (std::size_t start : {0, 1, 3}) {
        const std::vector<Unit> shifted = placedCopy(text, start);
        for (std::size_t offset = 0; offset < kLine; ++offset) {
          SCOPED_TRACE(testing::Message()
                       << pairs << " pairs, threshold " << threshold << ", text at unit " << start
                       << ", output at " << offset);
          GuardedBuffer<unsigned char> out(pairs, offset);
          decode(shifted.data() + start, pairs, out.data(), threshold);
          EXPECT_EQ(0, std::memcmp(out.data(), expected.data(), pairs));
          EXPECT_TRUE(out.untouchedOutside(0, pairs));
        }
      }
    }
  }
}

void checkStreamingDecode(const StreamingKernels& table) {
  checkDecode<char>(table);
  checkDecode<Wide>(table);
}

// The output in the text's own memory, or starting up to a few lines before it.
template <class Unit>
void checkDecodeInPlace(const StreamingKernels& table) {
  const auto decode = decodeOf(table, static_cast<const Unit*>(nullptr));
  if (decode == nullptr) return;
  std::mt19937 rng(13);
  constexpr std::size_t kRoom = 3 * kLine;
  for (std::size_t pairs : kCounts) {
    const std::vector<Unit> text = randomHexUnits<Unit>(rng, 2 * pairs);
    std::vector<unsigned char> expected(pairs);
    decodeOf(scalar(), text.data())(text.data(), pairs, expected.data());
    for (std::size_t before : {std::size_t{0}, std::size_t{1}, std::size_t{31}, kRoom}) {
      SCOPED_TRACE(testing::Message()
                   << pairs << " pairs, output " << before << " bytes before the text");
      std::vector<unsigned char> memory(kRoom + text.size() * sizeof(Unit));
      std::memcpy(memory.data() + kRoom, text.data(), text.size() * sizeof(Unit));
      const auto* digits = reinterpret_cast<const Unit*>(memory.data() + kRoom);
      decode(digits, pairs, memory.data() + kRoom - before, 0);
      EXPECT_EQ(0, std::memcmp(memory.data() + kRoom - before, expected.data(), pairs));
    }
  }
}

void checkStreamingDecodeInPlace(const StreamingKernels& table) {
  checkDecodeInPlace<char>(table);
  checkDecodeInPlace<Wide>(table);
}

// The bytes of a page around a text poisoned under AddressSanitizer, while it lives: a load of
// the text's first or last cache line outside the text is then reported, not only one that
// leaves the page.
class PoisonedAround {
 public:
  PoisonedAround(const GuardedPage& page, unsigned char* at, std::size_t bytes)
      : page_(page), at_(at), bytes_(bytes) {
    poison(true);
  }
  ~PoisonedAround() { poison(false); }
  PoisonedAround(const PoisonedAround&) = delete;
  PoisonedAround& operator=(const PoisonedAround&) = delete;

 private:
  void poison(bool on) const {
#if defined(BYTECONV_TEST_ASAN)
    unsigned char* end = at_ + bytes_;
    if (on) {
      ASAN_POISON_MEMORY_REGION(page_.begin(), static_cast<std::size_t>(at_ - page_.begin()));
      ASAN_POISON_MEMORY_REGION(end, static_cast<std::size_t>(page_.end() - end));
    } else {
      ASAN_UNPOISON_MEMORY_REGION(page_.begin(), page_.size());
    }
#else
    static_cast<void>(on);
    static_cast<void>(page_.begin() + (at_ - page_.begin()) + bytes_);
#endif
  }
  const GuardedPage& page_;
  unsigned char* at_;
  std::size_t bytes_;
};

// Always streaming, texts against either edge of a page, outputs at every start within a line:
// a load before the text's first unit or past its last one faults, and under AddressSanitizer
// one outside the text within its lines is reported.
template <class Unit>
void checkDecodeAtPageEdges(const StreamingKernels& table) {
  const auto decode = decodeOf(table, static_cast<const Unit*>(nullptr));
  if (decode == nullptr) return;
  GuardedPage page;
  ASSERT_TRUE(page.usable());
  std::mt19937 rng(23);
  for (std::size_t pairs : {64, 96, 97, 160, 257, 1000}) {
    std::vector<Unit> text = randomHexUnits<Unit>(rng, 2 * pairs);
    text.pop_back();
    std::vector<unsigned char> expected(pairs);
    decodeOf(scalar(), text.data())(text.data(), pairs, expected.data());
    forEachPageEdge(page, text.size() * sizeof(Unit), [&](unsigned char* at) {
      const Unit* digits = placeUnits(at, text);
      const PoisonedAround poisoned(page, at, text.size() * sizeof(Unit));
      for (std::size_t offset = 0; offset < kLine; ++offset) {
        GuardedBuffer<unsigned char> out(pairs, offset);
        decode(digits, pairs, out.data(), 0);
        ASSERT_EQ(0, std::memcmp(out.data(), expected.data(), pairs))
            << pairs << " pairs at " << static_cast<const void*>(at) << ", output at " << offset;
      }
    });
  }
}

void checkStreamingDecodeAtPageEdges(const StreamingKernels& table) {
  checkDecodeAtPageEdges<char>(table);
  checkDecodeAtPageEdges<Wide>(table);
}

// A table's own kernels on an output just past the registry's threshold, where they stream.
template <class Unit>
void checkPastThreshold(const Kernels& table) {
  using byteconv::kernels::decodeOf;
  using byteconv::kernels::encodeDigitsOf;
  using byteconv::kernels::encodeOf;
  const std::size_t count = byteconv::dispatch::streamingThreshold() / (2 * sizeof(Unit)) + 33;
  std::mt19937 rng(17);
  const auto bytes = randomBytes(rng, count);
  std::vector<Unit> expected(2 * count + 1), text(2 * count + 1), digits(2 * count + 1);
  encodeOf(scalar(), expected.data())(bytes.data(), count, expected.data());
  encodeOf(table, text.data())(bytes.data(), count, text.data());
  EXPECT_TRUE(text == expected);
  encodeDigitsOf(table, digits.data())(bytes.data(), count, digits.data(), false);
  EXPECT_TRUE(digits == expected);
  std::vector<unsigned char> decoded(count + 1, 0xA5);
  decodeOf(table, expected.data())(expected.data(), count, decoded.data());
  EXPECT_EQ(decoded.back(), 0xA5);
  decoded.pop_back();
  EXPECT_TRUE(decoded == bytes);
}

void checkKernelsPastTheStreamingThreshold(const Kernels& table) {
  if (&table == &scalar()) GTEST_SKIP() << "the scalar table is the definition";
  checkPastThreshold<char>(table);
  checkPastThreshold<Wide>(table);
}

// Long texts, where the scans test groups of blocks at once: a unit that is no digit, or the
// terminator, at every place of the first few groups, from starts at every kind of alignment.
template <class Unit>
void checkLongScans(const Kernels& table) {
  using byteconv::kernels::findNotDigitOf;
  using byteconv::kernels::scanOf;
  constexpr std::size_t kLength = 2400;
  std::mt19937 rng(19);
  const std::vector<Unit> digits = randomHexUnits<Unit>(rng, kLength);
  for (std::size_t start : {0, 1, 31, 100}) {
    for (std::size_t at = 0; at < 1100; ++at) {
      for (unsigned unit : {unsigned{'g'}, 0u}) {
        SCOPED_TRACE(testing::Message()
                     << "text at unit " << start << ", unit " << unit << " at " << at);
        std::vector<Unit> text = placedCopy(digits, start);
        text[start + at] = static_cast<Unit>(unit);
        const Unit* begin = text.data() + start;
        std::size_t length = 0, expected = 0;
        EXPECT_EQ(scanOf(table, begin)(begin, length), scanOf(scalar(), begin)(begin, expected));
        EXPECT_EQ(length, expected);
        EXPECT_EQ(findNotDigitOf(table, begin)(begin, kLength),
                  findNotDigitOf(scalar(), begin)(begin, kLength));
      }
    }
  }
}

void checkKernelScanOfLongTexts(const Kernels& table) {
  if (&table == &scalar()) GTEST_SKIP() << "the scalar table is the definition";
  checkLongScans<char>(table);
  checkLongScans<Wide>(table);
}

// The search of texts long enough to be tested in groups of blocks, against either edge of a
// page: a group read past the text's last unit, or before its first, faults.
template <class Unit>
void checkLongSearchesAtPageEdges(const Kernels& table) {
  using byteconv::kernels::findNotDigitOf;
  GuardedPage page;
  ASSERT_TRUE(page.usable());
  std::mt19937 rng(29);
  for (std::size_t length : {1024, 1087, 1279, 2000}) {
    std::vector<Unit> digits = randomHexUnits<Unit>(rng, length);
    digits.pop_back();
    for (std::size_t bad : {length, std::size_t{5}, length - 200, length - 1}) {
      std::vector<Unit> text = digits;
      if (bad < length) text[bad] = static_cast<Unit>('g');
      forEachPageEdge(page, length * sizeof(Unit), [&](unsigned char* at) {
        const Unit* placed = placeUnits(at, text);
        ASSERT_EQ(findNotDigitOf(table, placed)(placed, length), bad)
            << length << " units at " << static_cast<const void*>(at);
      });
    }
  }
}

void checkKernelSearchOfLongTextsAtPageEdges(const Kernels& table) {
  if (&table == &scalar()) GTEST_SKIP() << "the scalar table is the definition";
  checkLongSearchesAtPageEdges<char>(table);
  checkLongSearchesAtPageEdges<Wide>(table);
}

}  // namespace

std::vector<Operation> streamingOperations() {
  return {
      ofStreamingTable("StreamingEncoders", checkStreamingEncoders),
      ofStreamingTable("StreamingDecode", checkStreamingDecode),
      ofStreamingTable("StreamingDecodeInPlace", checkStreamingDecodeInPlace),
      ofStreamingTable("StreamingDecodeAtPageEdges", checkStreamingDecodeAtPageEdges),
      ofTable("KernelsPastTheStreamingThreshold", checkKernelsPastTheStreamingThreshold),
      ofTable("KernelScanOfLongTexts", checkKernelScanOfLongTexts),
      ofTable("KernelSearchOfLongTextsAtPageEdges", checkKernelSearchOfLongTextsAtPageEdges),
  };
}

}  // namespace implementations
