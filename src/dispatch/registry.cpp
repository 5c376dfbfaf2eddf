// SPDX-License-Identifier: MIT
// The one place that asks the CPU what it has (registry.h).
#include "dispatch/registry.h"

#include "dispatch/checking_tools.h"

#if defined(BYTECONV_X86_KERNELS) && (defined(__clang__) || !defined(__GNUC__))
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

#endif

BYTECONV_BEFORE_CONSTRUCTORS bool accessCheckerRunning() noexcept {
  return kernels::runningUnderAccessChecker();
}

}  // namespace byteconv::dispatch
