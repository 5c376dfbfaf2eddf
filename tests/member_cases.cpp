// SPDX-License-Identifier: MIT
// The members of each load-time variant (dispatch/variants.h) against the scalar definition under
// the members' rules: every length around the short paths' limits, every alignment, a bad unit
// anywhere, every unit value, texts and outputs that end right before an inaccessible page,
// decoding in place, and canary buffers around every output. Also the choice the resolvers make,
// for this CPU and this tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cpu_features.h"
#include "dispatch/checking_tools.h"
#include "dispatch/variants.h"
#include "guard_page.h"
#include "guarded_buffer.h"
#include "impl/kernels.h"
#include "implementation_list.h"
#include "page_edges.h"
#include "random_text.h"

namespace implementations {

namespace {

namespace variants = byteconv::kernels::variants;
using byteconv::kernels::Wide;
using variants::Variant;

// One variant's members (the library's list of them), picked by text unit.
struct Members : variants::EntryPoints {
  bool isHexOf(const char* text) const { return isHexStr(text); }
  bool isHexOf(const Wide* text) const { return isHexWcStr(text); }
  int encodeOf(const unsigned char* bytes, int count, char* out, int capacity) const {
    return fromByteArray(bytes, count, out, capacity);
  }
  int encodeOf(const unsigned char* bytes, int count, Wide* out, int capacity) const {
    return fromByteArrayWide(bytes, count, out, capacity);
  }
  int encodeSpacedOf(const unsigned char* bytes, int count, char* out, int capacity) const {
    return fromByteArrayWithWS(bytes, count, out, capacity);
  }
  int encodeSpacedOf(const unsigned char* bytes, int count, Wide* out, int capacity) const {
    return fromByteArrayWithWSWide(bytes, count, out, capacity);
  }
  int decodeOf(const char* text, unsigned char* bytes, int capacity) const {
    return toByteArray(text, bytes, capacity);
  }
  int decodeOf(const Wide* text, unsigned char* bytes, int capacity) const {
    return toByteArrayWide(text, bytes, capacity);
  }
};

Members membersOf(const variants::EntryPoints& e) {
  return {e};
}

// The newest variant the CPU runs, as the test finds its features with cpuid.
Variant newestVariant() {
#if defined(BYTECONV_ONLY_SCALAR)
  return Variant::scalar;
#elif defined(BYTECONV_NEON_VARIANT)
  return Variant::neon;
#else
  const cpu::Features found = cpu::features();
#if defined(BYTECONV_BASELINE_VARIANTS)
  if (cpu::runsAvx512(found)) return Variant::avx512;
#endif
#if defined(BYTECONV_X86_VARIANTS)
  if (cpu::runsAvx2(found)) return Variant::avx2;
  if (cpu::runsSse41(found)) return Variant::sse41;
#endif
#if defined(BYTECONV_BASELINE_VARIANTS)
  return Variant::baseline;
#else
  (void)found;
  return Variant::scalar;
#endif
#endif
}

// The whole canary buffer after one encoder's call, and its result.
template <class Unit, class Encode>
std::pair<int, std::vector<Unit>> encodedWith(Encode encode, const unsigned char* bytes, int count,
                                              int capacity, std::size_t offset) {
  GuardedBuffer<Unit> out(3 * static_cast<std::size_t>(count) + 1, offset);
  const int result = encode(bytes, count, out.data(), capacity);
  return {result, std::vector<Unit>(out.data() - GuardedBuffer<Unit>::kGuard,
                                    out.data() + out.size() + GuardedBuffer<Unit>::kGuard)};
}

// The member's rules over the scalar kernel: the capacity cuts the count, a negative count or
// capacity is refused (the members' checks, unchanged by the variants).
template <class Unit, class Kernel>
auto modelOf(Kernel kernel) {
  return [kernel](const unsigned char* bytes, int count, Unit* out, int capacity) {
    if (count < 0 || capacity < 0) return -1;
    const int n = std::min(count, capacity / 2);
    kernel(bytes, static_cast<std::size_t>(n), out);
    return 2 * n;
  };
}

template <class Unit, class Encode, class Kernel>
void checkEncoder(Encode encode, Kernel kernel, const char* what) {
  std::mt19937 rng(29);
  for (int count = 0; count <= 140; ++count) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) + 1);
    for (auto& byte : bytes)
      byte = static_cast<unsigned char>(rng());
    for (int capacity : {2 * count, 2 * count + 1, 2 * count - 3, -1}) {
      for (std::size_t offset = 0; offset < 32; offset += 3) {
        ASSERT_EQ(encodedWith<Unit>(encode, bytes.data(), count, capacity, offset),
                  encodedWith<Unit>(modelOf<Unit>(kernel), bytes.data(), count, capacity, offset))
            << what << ": " << count << " bytes, capacity " << capacity << ", offset " << offset;
      }
    }
  }
}

void checkEncodersMatchScalar(const EntryPoints& entryPoints) {
  checkEncoder<char>(entryPoints.fromByteArray, scalar().encode, "plain");
  checkEncoder<Wide>(entryPoints.fromByteArrayWide, scalar().encodeWide, "wide");
  checkEncoder<char>(entryPoints.fromByteArrayWithWS, scalar().encodeSpaced, "spaced");
  checkEncoder<Wide>(entryPoints.fromByteArrayWithWSWide, scalar().encodeSpacedWide, "spaced wide");
}

// isHexStr, and toByteArray at capacities around the text's pairs, against the scalar scan and
// decode; every output byte beyond the decoded ones stays a canary.
template <class Unit>
void expectMatchesScalar(const Members& members, const Unit* text, const std::string& what) {
  std::size_t length = 0;
  const bool valid = byteconv::kernels::scanOf(scalar(), text)(text, length);
  ASSERT_EQ(members.isHexOf(text), valid) << what;
  const int pairs = valid ? static_cast<int>(length / 2) : 0;
  for (int capacity : {pairs, pairs + 1, pairs - 1, pairs / 2}) {
    const std::size_t room = static_cast<std::size_t>(pairs) + 1;
    GuardedBuffer<unsigned char> expected(room), actual(room);
    const int written = members.decodeOf(text, actual.data(), capacity);
    if (!valid || capacity < 0) {
      ASSERT_EQ(written, -1) << what << " capacity " << capacity;
      ASSERT_TRUE(actual.untouched()) << what;
      continue;
    }
    ASSERT_EQ(written, std::min(pairs, capacity)) << what << " capacity " << capacity;
    byteconv::kernels::decodeOf(scalar(), text)(text, static_cast<std::size_t>(written),
                                                expected.data());
    ASSERT_TRUE(actual.sameAs(expected)) << what << " capacity " << capacity;
  }
}

// Every length up to past the short paths' limit, at every alignment within a 64-byte block,
// with digits before the text and after its terminator.
template <class Unit>
void checkEveryOffset(const Members& members) {
  std::mt19937 rng(31);
  for (std::size_t length = 0; length <= 150; ++length) {
    const std::vector<Unit> valid = randomHexUnits<Unit>(rng, length);
    for (std::size_t offset = 0; offset < 64 / sizeof(Unit); ++offset) {
      std::vector<Unit> storage(offset, static_cast<Unit>('a'));
      storage.insert(storage.end(), valid.begin(), valid.end());
      storage.insert(storage.end(), 64, static_cast<Unit>('b'));
      expectMatchesScalar(members, storage.data() + offset,
                          std::to_string(length) + " at " + std::to_string(offset));
    }
  }
}

template <class Unit>
void checkBadUnitAnywhere(const Members& members) {
  std::vector<unsigned> bad{' ', '/', ':', '@', 'G', '`', 'g', 0x7F, 0x80, 0xB0, 0xC1, 0xFF};
  if (sizeof(Unit) > 1) bad.insert(bad.end(), {0x130, 0x141, 0x161, 0x3030, 0xFF10, 0xFFFF});
  std::mt19937 rng(37);
  for (std::size_t length = 1; length <= 140; ++length) {
    std::vector<Unit> text = randomHexUnits<Unit>(rng, length);
    for (std::size_t at = 0; at < length; ++at) {
      const Unit kept = text[at];
      text[at] = static_cast<Unit>(bad[rng() % bad.size()]);
      const std::size_t offset = rng() % 64;
      std::vector<Unit> storage(offset, static_cast<Unit>('0'));
      storage.insert(storage.end(), text.begin(), text.end());
      expectMatchesScalar(members, storage.data() + offset,
                          std::to_string(length) + ", bad unit at " + std::to_string(at));
      text[at] = kept;
    }
  }
}

// Every unit value below 0x200 (every value of a narrow unit), and the wide ones whose pack
// saturates, in place of one digit of a text of each length the short paths split differently,
// and right after the 64 or 128 digits that a short path reads whole: the digit tables must tell
// each one apart, and only the terminator ends such a text.
template <class Unit>
void checkEveryUnitValue(const Members& members) {
  std::vector<unsigned> values;
  const unsigned end = sizeof(Unit) > 1 ? 0x200 : 0x100;
  for (unsigned value = 1; value < end; ++value)
    values.push_back(value);
  if (sizeof(Unit) > 1) values.insert(values.end(), {0x7F30, 0x8030, 0x8041, 0xFF61, 0xFFFF});
  std::mt19937 rng(43);
  const struct {
    std::size_t length, at;  // an `at` not below the length: a random place
  } places[] = {{2, 2}, {32, 32}, {64, 64}, {128, 128}, {80, 64}, {140, 128}};
  for (const auto& place : places) {
    std::vector<Unit> text = randomHexUnits<Unit>(rng, place.length);
    const std::size_t at = place.at < place.length ? place.at : rng() % place.length;
    for (unsigned value : values) {
      text[at] = static_cast<Unit>(value);
      expectMatchesScalar(members, text.data(),
                          std::to_string(place.length) + ", unit " + std::to_string(value) +
                              " at " + std::to_string(at));
    }
  }
}

template <class Unit>
void checkPageEnd(const Members& members) {
  GuardedPage page;
  ASSERT_TRUE(page.usable());
  std::mt19937 rng(41);
  for (std::size_t length = 0; length <= 140; ++length) {
    for (std::size_t slack = 0; slack < 3; ++slack) {  // units between terminator and page
      const std::vector<Unit> text = randomHexUnits<Unit>(rng, length);
      Unit* placed = reinterpret_cast<Unit*>(page.end()) - (length + 1 + slack);
      std::memcpy(placed, text.data(), (length + 1) * sizeof(Unit));
      expectMatchesScalar(members, static_cast<const Unit*>(placed),
                          std::to_string(length) + " slack " + std::to_string(slack));
    }
  }
}

void checkTextsMatchScalarAtEveryOffset(const EntryPoints& entryPoints) {
  const Members members = membersOf(entryPoints);
  checkEveryOffset<char>(members);
  checkEveryOffset<Wide>(members);
}

void checkTextsMatchScalarWithABadUnitAnywhere(const EntryPoints& entryPoints) {
  const Members members = membersOf(entryPoints);
  checkBadUnitAnywhere<char>(members);
  checkBadUnitAnywhere<Wide>(members);
}

void checkTextsMatchScalarWithEveryUnitValue(const EntryPoints& entryPoints) {
  const Members members = membersOf(entryPoints);
  checkEveryUnitValue<char>(members);
  checkEveryUnitValue<Wide>(members);
}

void checkTextsNeverReadIntoTheNextPage(const EntryPoints& entryPoints) {
  const Members members = membersOf(entryPoints);
  checkPageEnd<char>(members);
  checkPageEnd<Wide>(members);
}

// Outputs that end right before an inaccessible page, a few units short of it or at its edge: the
// members write their results there and nothing beyond them (a write into the page faults; the
// units between the result and the page stay canaries), nor before them, where a store that
// moves its window back from the page's end would land.
template <class Unit>
void checkOutputsAtPageEnd(const Members& members) {
  GuardedPage page;
  ASSERT_TRUE(page.usable());
  std::mt19937 rng(47);
  constexpr unsigned char kCanary = 0xA5;
  for (std::size_t pairs = 0; pairs <= 70; ++pairs) {
    const std::vector<Unit> text = randomHexUnits<Unit>(rng, 2 * pairs);
    std::vector<unsigned char> bytes(pairs);
    byteconv::kernels::decodeOf(scalar(), text.data())(text.data(), pairs, bytes.data());
    std::vector<Unit> digits(2 * pairs + 1);
    byteconv::kernels::encodeOf(scalar(), digits.data())(bytes.data(), pairs, digits.data());
    for (std::size_t slack = 0; slack < 3; ++slack) {
      std::memset(page.end() - page.size(), kCanary, page.size());
      unsigned char* out = page.end() - pairs - slack;
      ASSERT_EQ(members.decodeOf(text.data(), out, static_cast<int>(pairs)),
                static_cast<int>(pairs));
      ASSERT_EQ(std::vector<unsigned char>(out, out + pairs), bytes) << pairs << " slack " << slack;
      ASSERT_EQ(std::count(page.end() - slack, page.end(), kCanary), static_cast<long>(slack));
      ASSERT_EQ(std::count(page.end() - page.size(), out, kCanary),
                out - (page.end() - page.size()))
          << pairs << " slack " << slack;

      std::memset(page.end() - page.size(), kCanary, page.size());
      auto* units = reinterpret_cast<Unit*>(page.end()) - (2 * pairs + 1 + slack);
      const int n = static_cast<int>(pairs);
      ASSERT_EQ(members.encodeOf(bytes.data(), n, units, 2 * n + 1), 2 * n);
      ASSERT_EQ(std::vector<Unit>(units, units + 2 * pairs + 1), digits)
          << pairs << " slack " << slack;
      ASSERT_EQ(std::count(page.end() - slack * sizeof(Unit), page.end(), kCanary),
                static_cast<long>(slack * sizeof(Unit)));
      auto* start = reinterpret_cast<unsigned char*>(units);
      ASSERT_EQ(std::count(page.end() - page.size(), start, kCanary),
                start - (page.end() - page.size()))
          << pairs << " slack " << slack;
    }
  }
}

void checkOutputsEndRightBeforeAnInaccessiblePage(const EntryPoints& entryPoints) {
  const Members members = membersOf(entryPoints);
  checkOutputsAtPageEnd<char>(members);
  checkOutputsAtPageEnd<Wide>(members);
}

// Decoding into the text's own memory, or into memory that starts a few bytes before it, gives
// the bytes that decoding into a separate array gives.
template <class Unit>
void checkDecodeInPlace(const Members& members) {
  constexpr std::size_t kLead = 8;
  std::mt19937 rng(43);
  for (std::size_t pairs = 0; pairs <= 80; ++pairs) {
    const std::vector<Unit> text = randomHexUnits<Unit>(rng, 2 * pairs);
    std::vector<unsigned char> expected(pairs);
    byteconv::kernels::decodeOf(scalar(), text.data())(text.data(), pairs, expected.data());
    for (std::size_t before : {std::size_t{0}, std::size_t{1}, kLead}) {
      std::vector<unsigned char> memory(kLead + text.size() * sizeof(Unit));
      auto* digits = reinterpret_cast<Unit*>(memory.data() + kLead);
      std::memcpy(digits, text.data(), text.size() * sizeof(Unit));
      unsigned char* out = memory.data() + kLead - before;
      ASSERT_EQ(members.decodeOf(digits, out, static_cast<int>(pairs)), static_cast<int>(pairs));
      ASSERT_EQ(std::vector<unsigned char>(out, out + pairs), expected)
          << pairs << " pairs, output " << before << " bytes before the text";
    }
  }
}

void checkDecodesInPlace(const EntryPoints& entryPoints) {
  const Members members = membersOf(entryPoints);
  checkDecodeInPlace<char>(members);
  checkDecodeInPlace<Wide>(members);
}

// Texts and outputs against an inaccessible page on either side, at every alignment and, for wide
// text, odd addresses: a member that reads before the text or past its terminator, or writes
// outside its output, faults; the results are the scalar definition's on aligned memory.
template <class Unit>
void checkAtPageEdges(const Members& members) {
  GuardedPage page, outPage;
  ASSERT_TRUE(page.usable() && outPage.usable());
  std::mt19937 rng(61);
  for (std::size_t length = 0; length <= 150; length += 1 + length / 32) {
    std::vector<Unit> text = randomHexUnits<Unit>(rng, length);
    const int pairs = static_cast<int>(length / 2);
    std::vector<unsigned char> bytes(length / 2);
    byteconv::kernels::decodeOf(scalar(), text.data())(text.data(), bytes.size(), bytes.data());
    const bool bad = length % 3 == 1;
    if (bad) text[rng() % length] = static_cast<Unit>(sizeof(Unit) > 1 ? 0x130 : 'g');
    const bool valid = !bad && length % 2 == 0;
    forEachPageEdge(page, text.size() * sizeof(Unit), [&](unsigned char* at) {
      const Unit* placed = placeUnits(at, text);
      ASSERT_EQ(members.isHexOf(placed), valid) << length;
      std::vector<unsigned char> decoded(bytes.size() + 1);  // never a null output
      ASSERT_EQ(members.decodeOf(placed, decoded.data(), pairs), valid ? pairs : -1) << length;
      if (!valid) return;
      ASSERT_EQ(std::vector<unsigned char>(decoded.begin(), decoded.end() - 1), bytes) << length;
    });
    if (bad) continue;
    if (valid) {
      forEachPageEdge(outPage, bytes.size(), [&](unsigned char* out) {
        const CanariesAround canaries(outPage, out, bytes.size());
        ASSERT_EQ(members.decodeOf(text.data(), out, pairs), pairs) << length;
        ASSERT_EQ(std::vector<unsigned char>(out, out + bytes.size()), bytes) << length;
        ASSERT_TRUE(canaries.untouched()) << length;
      });
    }
    for (bool spaced : {false, true}) {
      const std::size_t units =
          spaced ? (bytes.empty() ? 1 : 3 * bytes.size()) : 2 * bytes.size() + 1;
      std::vector<Unit> expected(units);
      (spaced ? byteconv::kernels::encodeSpacedOf(scalar(), expected.data())
              : byteconv::kernels::encodeOf(scalar(), expected.data()))(bytes.data(), bytes.size(),
                                                                        expected.data());
      forEachPageEdge(outPage, units * sizeof(Unit), [&](unsigned char* at) {
        const CanariesAround canaries(outPage, at, units * sizeof(Unit));
        auto* out = reinterpret_cast<Unit*>(at);
        const int written = spaced ? members.encodeSpacedOf(bytes.data(), pairs, out, 2 * pairs)
                                   : members.encodeOf(bytes.data(), pairs, out, 2 * pairs + 1);
        ASSERT_EQ(written, 2 * pairs) << length << " spaced " << spaced;
        ASSERT_EQ(unitsAt<Unit>(at, units), expected) << length << " spaced " << spaced;
        ASSERT_TRUE(canaries.untouched()) << length << " spaced " << spaced;
      });
    }
  }
}

void checkAtPageEdges(const EntryPoints& entryPoints) {
  const Members members = membersOf(entryPoints);
  checkAtPageEdges<char>(members);
  checkAtPageEdges<Wide>(members);
}

void checkRefusesMissingArguments(const EntryPoints& m) {
  unsigned char bytes[2] = {0xA5, 0xA5};
  char text[4] = {'x', 'x', 'x', 'x'};
  EXPECT_FALSE(m.isHexStr(nullptr));
  EXPECT_FALSE(m.isHexWcStr(nullptr));
  EXPECT_EQ(m.toByteArray(nullptr, bytes, 2), -1);
  EXPECT_EQ(m.toByteArray("0a", nullptr, 2), -1);
  EXPECT_EQ(m.fromByteArray(nullptr, 1, text, 4), -1);
  EXPECT_EQ(m.fromByteArray(bytes, 1, nullptr, 4), -1);
  EXPECT_EQ(m.fromByteArrayWithWS(nullptr, 1, text, 4), -1);
  EXPECT_EQ(bytes[0], 0xA5);
  EXPECT_EQ(text[0], 'x');
}

// The variant the resolvers pick: the newest one the CPU runs (by cpuid, never the library's own
// query), and under valgrind's tools that check each access (whose preloaded library names the
// tool) the checked one, for the members that scan; valgrind's counting tools see the variant a
// native run gets.
TEST(VariantChoiceTest, NewestTheCpuRunsAndCheckedUnderAccessCheckers) {
  const Variant newest = newestVariant();
  const char* preload = std::getenv("LD_PRELOAD");
  bool checker = false;
  for (const char* tool : {"vgpreload_memcheck", "vgpreload_helgrind", "vgpreload_drd"})
    checker = checker || (preload != nullptr && std::strstr(preload, tool) != nullptr);
  EXPECT_EQ(variants::chosenVariant(false), newest);
#if defined(BYTECONV_BASELINE_VARIANTS)
  EXPECT_EQ(variants::chosenVariant(true), checker ? Variant::checked : newest);
#else
  EXPECT_EQ(variants::chosenVariant(true), checker ? Variant::scalar : newest);
#endif
}

// Under an access checker exactly the members that scan a terminated text bind the checked
// variant: the others read nothing past the lengths they are given, and keep the fastest one.
TEST(VariantChoiceTest, OnlyTheMembersThatScanATerminatedTextTakeTheCheckedVariant) {
#define BYTECONV_SCANS(UNUSED, FIELD, FUNCTION, TYPE, FOR_SCAN, ...) {#FIELD, FOR_SCAN},
  const std::pair<std::string, bool> listed[] = {BYTECONV_FOR_EACH_ENTRY_POINT(BYTECONV_SCANS, ~)};
#undef BYTECONV_SCANS
  const std::set<std::string> scanning = {"isHexStr", "isHexWcStr", "toByteArray",
                                          "toByteArrayWide"};
  for (const auto& [field, forScan] : listed)
    EXPECT_EQ(forScan, scanning.count(field) == 1) << field;
}

TEST(VariantChoiceTest, EachImplementationHasItsVariant) {
  using byteconv::dispatch::Implementation;
  const std::pair<Implementation, Variant> cases[] = {
      {Implementation::avx512, Variant::avx512}, {Implementation::avx2, Variant::avx2},
      {Implementation::sse41, Variant::sse41},   {Implementation::sse2, Variant::baseline},
      {Implementation::scalar, Variant::scalar}, {Implementation::neon, Variant::neon},
  };
#if defined(BYTECONV_BASELINE_VARIANTS)
  const Variant checked = Variant::checked;
#else
  const Variant checked = Variant::scalar;
#endif
  for (const auto& [implementation, variant] : cases) {
    EXPECT_EQ(variants::variantFor(implementation, false), variant);
    EXPECT_EQ(variants::variantFor(implementation, true), checked);
  }
}

// The list the tests, fuzzers and bench take the variants from holds every variant the choice
// may name on this target, each once.
TEST(VariantChoiceTest, TheListHoldsEveryVariantOnce) {
  using byteconv::dispatch::Implementation;
  const variants::EntryPointList list = variants::variantsOfTarget();
  std::vector<Variant> listed;
  for (std::size_t at = 0; at < list.count; ++at)
    listed.push_back(list.items[at].variant);
  std::vector<Variant> expected;
  const auto add = [&](Variant variant) {
    if (std::find(expected.begin(), expected.end(), variant) == expected.end())
      expected.push_back(variant);
  };
  for (std::size_t each = 0; each < byteconv::dispatch::kImplementations; ++each) {
    const auto implementation = static_cast<Implementation>(each);
    if (!byteconv::dispatch::inBuild(implementation)) continue;
    add(variants::variantFor(implementation, false));
    add(variants::variantFor(implementation, true));
  }
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

}  // namespace

std::vector<Operation> memberOperations() {
  return {
      ofEntryPoints("MemberEncoders", checkEncodersMatchScalar, false),
      ofEntryPoints("MemberTextsAtEveryOffset", checkTextsMatchScalarAtEveryOffset, true),
      ofEntryPoints("MemberTextsWithABadUnitAnywhere", checkTextsMatchScalarWithABadUnitAnywhere,
                    true),
      ofEntryPoints("MemberTextsWithEveryUnitValue", checkTextsMatchScalarWithEveryUnitValue, true),
      ofEntryPoints("MemberTextsAtPageEnd", checkTextsNeverReadIntoTheNextPage, true),
      ofEntryPoints("MemberOutputsAtPageEnd", checkOutputsEndRightBeforeAnInaccessiblePage, true),
      ofEntryPoints("MemberDecodeInPlace", checkDecodesInPlace, true),
      ofEntryPoints("MemberMissingArguments", checkRefusesMissingArguments, false),
      ofEntryPoints("MemberAtPageEdges", checkAtPageEdges, true),
  };
}

}  // namespace implementations
