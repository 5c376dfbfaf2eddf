// SPDX-License-Identifier: MIT
// The one place that asks the CPU what it has (registry.h).
#include "dispatch/registry.h"

#include <atomic>

#include "dispatch/checking_tools.h"

#if defined(BYTECONV_X86_KERNELS)
#include <cpuid.h>
#endif

namespace byteconv::dispatch {

#if defined(BYTECONV_X86_KERNELS)

namespace {

// clang's runtime query has no name for F16C: the CPU tells it, where the system saves the AVX
// state (which the query's "avx" already confirms).
BYTECONV_BEFORE_CONSTRUCTORS bool hasF16c() {
#if defined(__clang__)
  // The instruction itself (the header's macro), not __get_cpuid(), which a sanitizer build
  // instruments; leaf 1 exists on every x86-64 CPU.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid(1, eax, ebx, ecx, edx);
  return (ecx >> 29 & 1) != 0 && __builtin_cpu_supports("avx");
#else
  return __builtin_cpu_supports("f16c");
#endif
}

}  // namespace

// The compiler runtime fills its record once per process (at the latest here) and counts the
// vector extensions only where the operating system saves their registers. The attribute stands
// on each definition too: clang leaves a function uninstrumented only where its definition says so.
BYTECONV_BEFORE_CONSTRUCTORS Features cpuFeatures() noexcept {
  __builtin_cpu_init();
  using namespace feature;
#define BYTECONV_HAS(name, feature) (__builtin_cpu_supports(name) ? (feature) : 0u)
#if defined(__x86_64__)
  constexpr Features kSse2 = sse2;  // part of the architecture
#else
  const Features kSse2 = BYTECONV_HAS("sse2", sse2);
#endif
  return kSse2 | BYTECONV_HAS("sse3", sse3) | BYTECONV_HAS("ssse3", ssse3) |
         BYTECONV_HAS("sse4.1", sse41) | BYTECONV_HAS("sse4.2", sse42) |
         BYTECONV_HAS("popcnt", popcnt) | BYTECONV_HAS("avx", avx) | BYTECONV_HAS("avx2", avx2) |
         BYTECONV_HAS("bmi", bmi1) | BYTECONV_HAS("bmi2", bmi2) | BYTECONV_HAS("fma", fma) |
         (hasF16c() ? f16c : 0u) | BYTECONV_HAS("avx512f", avx512f) |
         BYTECONV_HAS("avx512bw", avx512bw) | BYTECONV_HAS("avx512vbmi", avx512vbmi) |
         BYTECONV_HAS("avx512vbmi2", avx512vbmi2);
#undef BYTECONV_HAS
}

namespace {

CpuidAnswer askCpuid(unsigned leaf, unsigned subleaf) noexcept {
  CpuidAnswer answer{};
  __cpuid_count(leaf, subleaf, answer.eax, answer.ebx, answer.ecx, answer.edx);
  return answer;
}

// The size of the highest-level cache that a leaf of deterministic cache parameters lists (leaf 4
// on Intel, 0x8000001D on AMD), or 0. Each subleaf is a cache until one of type 0.
std::size_t lastCacheOfLeaf(CpuidQuery cpuid, unsigned leaf) {
  std::size_t size = 0;
  unsigned level = 0;
  for (unsigned index = 0; index < 16; ++index) {
    const CpuidAnswer cache = cpuid(leaf, index);
    if ((cache.eax & 0x1F) == 0) break;
    const unsigned cacheLevel = cache.eax >> 5 & 7;
    if (cacheLevel < level) continue;
    level = cacheLevel;
    size = std::size_t{(cache.ebx >> 22) + 1} * ((cache.ebx >> 12 & 0x3FF) + 1) *
           ((cache.ebx & 0xFFF) + 1) * (cache.ecx + 1);
  }
  return size;
}

}  // namespace

std::size_t lastCacheSize(CpuidQuery cpuid) noexcept {
  const unsigned basic = cpuid(0, 0).eax;
  const unsigned extended = cpuid(0x80000000, 0).eax;
  std::size_t size = basic >= 4 ? lastCacheOfLeaf(cpuid, 4) : 0;
  if (size == 0 && extended >= 0x8000001D) size = lastCacheOfLeaf(cpuid, 0x8000001D);
  // The L3 in 512 KiB units (AMD), which some hypervisors report as the whole machine's.
  if (size == 0 && extended >= 0x80000006) size = std::size_t{cpuid(0x80000006, 0).edx >> 18} << 19;
  return size;
}

std::size_t lastCacheOfThisCpu() noexcept {
  return __get_cpuid_max(0, nullptr) != 0 ? lastCacheSize(askCpuid) : 0;
}

#endif

std::size_t streamingThresholdFor(std::size_t lastCache) noexcept {
  constexpr std::size_t kUnknownCache = std::size_t{32} << 20;
  return (lastCache != 0 ? lastCache : kUnknownCache) / 4;
}

std::size_t streamingThreshold() noexcept {
  // Zero until the first long input asks; racing threads compute the same value.
  static std::atomic<std::size_t> threshold{0};
  std::size_t known = threshold.load(std::memory_order_relaxed);
  if (known != 0) return known;
#if defined(BYTECONV_X86_KERNELS)
  const std::size_t cache = lastCacheOfThisCpu();
#else
  const std::size_t cache = 0;
#endif
  known = streamingThresholdFor(cache);
  threshold.store(known, std::memory_order_relaxed);
  return known;
}

BYTECONV_BEFORE_CONSTRUCTORS bool accessCheckerRunning() noexcept {
  return kernels::runningUnderAccessChecker();
}

}  // namespace byteconv::dispatch
