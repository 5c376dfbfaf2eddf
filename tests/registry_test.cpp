// SPDX-License-Identifier: MIT
// The registry: the features it finds against the test's own cpuid, the streaming threshold
// against the caches Linux describes, the implementations it lists for this CPU, and its choice as
// a function of made-up feature sets (each implementation's own, and that set less each one
// extension), against the test's own model of what each implementation's build flags need, so that
// every choice is checked, AVX-512's included, on any CPU.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "cpu_features.h"
#include "dispatch/registry.h"

namespace {

namespace dispatch = byteconv::dispatch;
using dispatch::Features;
using dispatch::Implementation;

struct NamedFeature {
  const char* name;
  Features bit;
  bool cpu::Features::*field;
};
constexpr NamedFeature kFeatures[] = {
    {"sse2", dispatch::feature::sse2, &cpu::Features::sse2},
    {"sse3", dispatch::feature::sse3, &cpu::Features::sse3},
    {"ssse3", dispatch::feature::ssse3, &cpu::Features::ssse3},
    {"sse4.1", dispatch::feature::sse41, &cpu::Features::sse41},
    {"sse4.2", dispatch::feature::sse42, &cpu::Features::sse42},
    {"popcnt", dispatch::feature::popcnt, &cpu::Features::popcnt},
    {"avx", dispatch::feature::avx, &cpu::Features::avx},
    {"avx2", dispatch::feature::avx2, &cpu::Features::avx2},
    {"bmi1", dispatch::feature::bmi1, &cpu::Features::bmi1},
    {"bmi2", dispatch::feature::bmi2, &cpu::Features::bmi2},
    {"fma", dispatch::feature::fma, &cpu::Features::fma},
    {"f16c", dispatch::feature::f16c, &cpu::Features::f16c},
    {"avx512f", dispatch::feature::avx512f, &cpu::Features::avx512f},
    {"avx512bw", dispatch::feature::avx512bw, &cpu::Features::avx512bw},
    {"avx512vbmi", dispatch::feature::avx512vbmi, &cpu::Features::avx512vbmi},
    {"avx512vbmi2", dispatch::feature::avx512vbmi2, &cpu::Features::avx512vbmi2},
};
static_assert(sizeof kFeatures / sizeof kFeatures[0] == dispatch::feature::kCount);

cpu::Features modelOf(Features set) {
  cpu::Features model;
  for (const NamedFeature& each : kFeatures)
    model.*each.field = (set & each.bit) != 0;
  return model;
}

std::vector<std::string> namesOf(const dispatch::ImplementationList& list) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list.count; ++at)
    names.push_back(dispatch::nameOf(list.items[at]));
  return names;
}

#if defined(BYTECONV_ONLY_SCALAR)
constexpr bool kOnlyScalar = true;
#else
constexpr bool kOnlyScalar = false;
#endif

// The implementation the test's model expects for a CPU with `set`: the newest it runs.
std::string expectedBest(Features set) {
  if (kOnlyScalar) return "scalar";
  const cpu::Features model = modelOf(set);
#if defined(BYTECONV_TESTS_X86)
#if defined(__x86_64__)
  if (cpu::runsAvx512(model)) return "avx512";
#endif
  if (cpu::runsAvx2(model)) return "avx2";
  if (cpu::runsSse41(model)) return "sse4.1";
#if defined(__x86_64__)
  if (model.sse2) return "sse2";
#endif
  return "scalar";
#elif defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  (void)model;
  return "neon";
#else
  (void)model;
  return "scalar";
#endif
}

// Each extension is a bit of its own: two that shared one would be asked for as one.
TEST(RegistryTest, ExtensionsHaveABitEach) {
  Features seen = 0;
  for (const NamedFeature& each : kFeatures) {
    EXPECT_EQ(each.bit & (each.bit - 1), 0u) << each.name << " is not one bit";
    EXPECT_EQ(seen & each.bit, 0u) << each.name << " shares its bit";
    seen |= each.bit;
  }
  // The mark of an extension the registry does not know is a bit of its own that no
  // implementation asks for, so that a source built for one fails its compile-time check.
  EXPECT_NE(dispatch::feature::unknown, 0u);
  EXPECT_EQ(seen & dispatch::feature::unknown, 0u);
  for (std::size_t each = 0; each < dispatch::kImplementations; ++each) {
    const auto implementation = static_cast<dispatch::Implementation>(each);
    EXPECT_EQ(dispatch::requirementsOf(implementation) & dispatch::feature::unknown, 0u);
  }
}

TEST(RegistryTest, FindsTheFeaturesCpuidReports) {
  const cpu::Features expected = cpu::features();
  const Features found = dispatch::cpuFeatures();
  for (const NamedFeature& each : kFeatures)
    EXPECT_EQ((found & each.bit) != 0, expected.*each.field) << each.name;
}

#if defined(BYTECONV_X86_KERNELS)
// A made-up CPU's cpuid: the answers it gives, by leaf and subleaf; every other one is zeros, as a
// leaf past the CPU's last answers on AMD (Intel answers the last basic leaf instead, which none
// of these CPUs' maxima lets the registry ask).
struct MadeUpAnswer {
  unsigned leaf, subleaf;
  dispatch::CpuidAnswer answer;
};
const std::vector<MadeUpAnswer>* madeUpCpu = nullptr;
dispatch::CpuidAnswer askMadeUpCpu(unsigned leaf, unsigned subleaf) {
  for (const MadeUpAnswer& each : *madeUpCpu) {
    if (each.leaf == leaf && each.subleaf == subleaf) return each.answer;
  }
  return {};
}

// One subleaf of a deterministic cache parameters leaf: a cache of `level`, `type` (1 data,
// 2 instructions, 3 unified), `ways` × `sets` lines of 64 bytes.
dispatch::CpuidAnswer cacheAnswer(unsigned level, unsigned type, unsigned ways, unsigned sets) {
  return {level << 5 | type, (ways - 1) << 22 | 63, sets - 1, 0};
}

// A CPU whose leaf `leaf` lists `cache` in all of its first 16 subleaves and `after` past them.
std::vector<MadeUpAnswer> endless(unsigned leaf, dispatch::CpuidAnswer cache,
                                  dispatch::CpuidAnswer after) {
  std::vector<MadeUpAnswer> answers = {{0, 0, {0x16, 0, 0, 0}}};
  for (unsigned index = 0; index < 16; ++index)
    answers.push_back({leaf, index, cache});
  answers.push_back({leaf, 16, after});
  answers.push_back({leaf, 17, after});
  return answers;
}

TEST(RegistryTest, LastCacheOfMadeUpCpus) {
  constexpr unsigned kIntel = 4, kAmd = 0x8000001D, kAmdL3 = 0x80000006, kExtended = 0x80000000;
  constexpr std::size_t kKiB = 1024, kMiB = 1024 * kKiB;
  const dispatch::CpuidAnswer l1d = cacheAnswer(1, 1, 12, 64), l1i = cacheAnswer(1, 2, 8, 64),
                              l2 = cacheAnswer(2, 3, 10, 2048), l3 = cacheAnswer(3, 3, 12, 40960);
  const std::size_t l2Size = 10 * 2048 * 64, l3Size = 12 * 40960 * 64;
  // Four ways in two partitions of 128-byte lines, 1024 sets: every field counts.
  const dispatch::CpuidAnswer partitioned = {3 << 5 | 3, 3 << 22 | 1 << 12 | 127, 1023, 0};
  struct Case {
    const char* name;
    std::vector<MadeUpAnswer> answers;
    std::size_t expected;
  };
  const Case cases[] = {
      {"Intel: leaf 4, L3 last",
       {{0, 0, {0x16, 0, 0, 0}},
        {kExtended, 0, {0x80000008, 0, 0, 0}},
        {kIntel, 0, l1d},
        {kIntel, 1, l1i},
        {kIntel, 2, l2},
        {kIntel, 3, l3},
        {kAmdL3, 0, {0, 0, 0, 64u << 18}}},
       l3Size},
      {"Intel without an L3",
       {{0, 0, {0x16, 0, 0, 0}}, {kIntel, 0, l1d}, {kIntel, 1, l1i}, {kIntel, 2, l2}},
       l2Size},
      {"a higher level listed first",
       {{0, 0, {0x16, 0, 0, 0}}, {kIntel, 0, l3}, {kIntel, 1, l2}, {kIntel, 2, l1d}},
       l3Size},
      {"the last of one level",
       {{0, 0, {4, 0, 0, 0}}, {kIntel, 0, l3}, {kIntel, 1, l2}, {kIntel, 2, partitioned}},
       4 * 2 * 128 * 1024},
      {"only the first 16 subleaves", endless(kIntel, l2, l3), l2Size},
      {"leaf 4 past the basic maximum", {{0, 0, {3, 0, 0, 0}}, {kIntel, 0, l3}}, 0},
      {"AMD: leaf 4 empty, 0x8000001D",
       {{0, 0, {0x10, 0, 0, 0}},
        {kExtended, 0, {0x8000001D, 0, 0, 0}},
        {kAmd, 0, l1d},
        {kAmd, 1, l1i},
        {kAmd, 2, l2},
        {kAmd, 3, l3},
        {kAmdL3, 0, {0, 0, 0, 64u << 18}}},
       l3Size},
      {"0x8000001D past the extended maximum",
       {{0, 0, {0x10, 0, 0, 0}},
        {kExtended, 0, {0x8000001C, 0, 0, 0}},
        {kAmd, 0, l3},
        {kAmdL3, 0, {0, 0, 0, 16u << 18}}},
       8 * kMiB},
      {"older AMD: 0x80000006 alone",
       {{0, 0, {1, 0, 0, 0}},
        {kExtended, 0, {0x80000006, 0, 0, 0}},
        {kAmdL3, 0, {0, 0, 0, 32u << 18 | 0x3FFFF}}},
       16 * kMiB},
      {"0x80000006 past the extended maximum",
       {{0, 0, {1, 0, 0, 0}},
        {kExtended, 0, {0x80000005, 0, 0, 0}},
        {kAmdL3, 0, {0, 0, 0, 32u << 18}}},
       0},
      {"no cache described", {{0, 0, {1, 0, 0, 0}}, {kExtended, 0, {0x80000008, 0, 0, 0}}}, 0},
  };
  for (const Case& each : cases) {
    madeUpCpu = &each.answers;
    EXPECT_EQ(dispatch::lastCacheSize(askMadeUpCpu), each.expected) << each.name;
  }
  madeUpCpu = nullptr;
}
#endif

// A quarter of the last cache; 8 MiB where the CPU does not tell.
TEST(RegistryTest, StreamingThresholdOfACache) {
  EXPECT_EQ(dispatch::streamingThresholdFor(std::size_t{32} << 20), std::size_t{8} << 20);
  EXPECT_EQ(dispatch::streamingThresholdFor(std::size_t{6} << 20), std::size_t{3} << 19);
  EXPECT_EQ(dispatch::streamingThresholdFor(0), std::size_t{8} << 20);
}

#if defined(BYTECONV_TESTS_X86) && defined(__linux__)
// The size of the last data or unified cache level that Linux lists for the first CPU, or 0.
std::size_t lastCacheOfSystem() {
  std::size_t size = 0;
  int level = 0;
  for (int index = 0;; ++index) {
    const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index);
    std::ifstream levelFile(dir + "/level"), typeFile(dir + "/type"), sizeFile(dir + "/size");
    int cacheLevel = 0;
    std::string type, sizeText;
    if (!(levelFile >> cacheLevel && typeFile >> type && sizeFile >> sizeText)) break;
    if (type == "Instruction" || cacheLevel < level) continue;
    level = cacheLevel;
    const std::size_t unit = sizeText.back() == 'K' ? 1024 : sizeText.back() == 'M' ? 1 << 20 : 1;
    size = std::stoul(sizeText) * unit;
  }
  return size;
}

// The CPU's name as cpuid gives it, and as Linux does: the two differ under an emulator, whose
// CPU is not the one the system describes.
std::string brandOfCpuid() {
  unsigned words[12] = {};
  for (unsigned leaf = 0; leaf < 3; ++leaf) {
    if (__get_cpuid(0x80000002 + leaf, &words[4 * leaf], &words[4 * leaf + 1], &words[4 * leaf + 2],
                    &words[4 * leaf + 3]) == 0)
      return "";
  }
  std::string brand(reinterpret_cast<const char*>(words), sizeof words);
  brand.resize(brand.find_last_not_of(std::string(" \0", 2)) + 1);
  return brand.substr(brand.find_first_not_of(' '));
}
std::string brandOfSystem() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(": ") + 2);
  }
  return "";
}

// Outputs past a quarter of the last cache level stream.
TEST(RegistryTest, StreamingThresholdIsAQuarterOfTheLastCache) {
  const std::size_t cache = lastCacheOfSystem();
  if (cache == 0) GTEST_SKIP() << "Linux lists no caches here";
  if (brandOfCpuid() != brandOfSystem()) GTEST_SKIP() << "an emulated CPU: " << brandOfCpuid();
  EXPECT_EQ(dispatch::lastCacheOfThisCpu(), cache);
  EXPECT_EQ(dispatch::streamingThreshold(), cache / 4);
}
#endif

// Fails, rather than skips, where the CPU runs an implementation that the list lacks.
TEST(RegistryTest, ListsWhatThisCpuRuns) {
  EXPECT_EQ(namesOf(dispatch::runnableOn(dispatch::cpuFeatures())), cpu::runnableImplementations());
}

TEST(RegistryTest, ChoosesTheNewestThisCpuRuns) {
  const std::string chosen = dispatch::nameOf(dispatch::bestFor(dispatch::cpuFeatures()));
  EXPECT_EQ(chosen, kOnlyScalar ? "scalar" : cpu::runnableImplementations().back());
  std::printf("registry: %s chosen on this CPU\n", chosen.c_str());
}

// Each implementation's own feature set chooses it, and that set less any one extension never
// does: the registry asks for every extension the implementation's flags enable.
TEST(RegistryTest, ChoiceFollowsEveryExtensionOfEachImplementation) {
  for (std::size_t at = 0; at < dispatch::kImplementations; ++at) {
    const auto implementation = static_cast<Implementation>(at);
    if (!dispatch::inBuild(implementation)) continue;
    const Features own = dispatch::requirementsOf(implementation);
    EXPECT_EQ(dispatch::nameOf(dispatch::bestFor(own)), expectedBest(own))
        << dispatch::nameOf(implementation);
    for (const NamedFeature& each : kFeatures) {
      if ((own & each.bit) == 0) continue;
      const Features less = own & ~each.bit;
      EXPECT_EQ(dispatch::nameOf(dispatch::bestFor(less)), expectedBest(less))
          << dispatch::nameOf(implementation) << " without " << each.name;
      EXPECT_NE(dispatch::bestFor(less), implementation) << "without " << each.name;
    }
  }
}

TEST(RegistryTest, MadeUpCpus) {
  using namespace dispatch::feature;
  const Features nehalem = sse2 | sse3 | ssse3 | sse41 | sse42 | popcnt;
  const Features haswell = nehalem | popcnt | avx | avx2 | bmi1 | bmi2 | fma | f16c;
  const Features icelake = haswell | avx512f | avx512bw | avx512vbmi | avx512vbmi2;
  const Features cases[] = {0,
                            sse2,
                            sse2 | sse3 | ssse3,
                            nehalem & ~(sse42 | popcnt),
                            nehalem & ~popcnt,
                            nehalem,
                            haswell,
                            haswell & ~popcnt,
                            haswell & ~sse42,
                            haswell & ~bmi2,
                            haswell | avx512f | avx512bw,
                            icelake,
                            icelake & ~avx512vbmi,
                            icelake & ~bmi1,
                            ~Features{0}};
  for (Features set : cases)
    EXPECT_EQ(dispatch::nameOf(dispatch::bestFor(set)), expectedBest(set)) << std::hex << set;
}

}  // namespace
