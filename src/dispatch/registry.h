// SPDX-License-Identifier: MIT
// The registry of implementations: which instruction-set extensions each implementation's
// compiled code may use, which of them this build holds, and which one a CPU runs.
//
// An implementation is compiled for a set of extensions (its build flags); the registry lists,
// for each, every extension those flags let the compiler use, and the sources of each
// implementation check that list against their own build at compile time
// (BYTECONV_COMPILED_FOR). The choice is a pure function of a feature set, bestFor(), so that it
// can be tested with sets no CPU at hand has; cpuFeatures() in registry.cpp is the only code of
// the library that asks the CPU.
#ifndef BYTECONV_DISPATCH_REGISTRY_H
#define BYTECONV_DISPATCH_REGISTRY_H

#include <cstddef>
#include <cstdint>

// Code that runs when the loader binds a symbol, maybe before any constructor, a sanitizer's
// runtime included: it is left uninstrumented. clang 14 still checks global loads under
// disable_sanitizer_instrumentation alone, so no_sanitize stands beside it.
#if defined(__has_attribute)
#if __has_attribute(disable_sanitizer_instrumentation)
#define BYTECONV_BEFORE_CONSTRUCTORS \
  __attribute__((disable_sanitizer_instrumentation, no_sanitize("address", "thread", "undefined")))
#endif
#endif
#if !defined(BYTECONV_BEFORE_CONSTRUCTORS) && defined(__GNUC__)
#define BYTECONV_BEFORE_CONSTRUCTORS __attribute__((no_sanitize("address", "thread", "undefined")))
#endif
#if !defined(BYTECONV_BEFORE_CONSTRUCTORS)
#define BYTECONV_BEFORE_CONSTRUCTORS
#endif
// The same for the choice's helpers, which a resolver calls: the compiler may keep them out of
// line (g++ does not inline them into uninstrumented code), and then their copies must be
// uninstrumented too.
#define BYTECONV_CHOICE_HELPER BYTECONV_BEFORE_CONSTRUCTORS constexpr

namespace byteconv::dispatch {

// Instruction-set extensions, one bit each. The vector extensions count only where the operating
// system saves their registers.
using Features = std::uint32_t;
namespace feature {
constexpr Features sse2 = 1u << 0;
constexpr Features sse3 = 1u << 1;
constexpr Features ssse3 = 1u << 2;
constexpr Features sse41 = 1u << 3;
constexpr Features sse42 = 1u << 4;  // with CRC32, which comes with it
constexpr Features popcnt = 1u << 5;
constexpr Features avx = 1u << 6;  // with XSAVE, which the system's saving of AVX state needs
constexpr Features avx2 = 1u << 7;
constexpr Features bmi1 = 1u << 8;
constexpr Features bmi2 = 1u << 9;
constexpr Features fma = 1u << 10;
constexpr Features f16c = 1u << 11;
constexpr Features avx512f = 1u << 12;
constexpr Features avx512bw = 1u << 13;
constexpr Features avx512vbmi = 1u << 14;
constexpr Features avx512vbmi2 = 1u << 15;
constexpr unsigned kCount = 16;
// An extension the registry does not know, which no implementation may be built for.
constexpr Features unknown = 1u << 31;
// What every CPU of the build target has.
#if defined(__x86_64__)
constexpr Features kTargetBaseline = sse2;
#else
constexpr Features kTargetBaseline = 0;
#endif
}  // namespace feature

// Oldest first: a later implementation is preferred wherever the CPU runs it.
enum class Implementation : std::uint8_t { scalar, sse2, sse41, avx2, avx512, neon };
constexpr Implementation kAllImplementations[] = {Implementation::scalar, Implementation::sse2,
                                                  Implementation::sse41,  Implementation::avx2,
                                                  Implementation::avx512, Implementation::neon};
constexpr std::size_t kImplementations = sizeof kAllImplementations / sizeof kAllImplementations[0];

// Every extension an implementation's compiled code may use: what its build flags enable, on
// either compiler (clang's AVX-512 flags enable FMA and F16C too). NEON is part of every 64-bit
// Arm CPU and needs nothing.
BYTECONV_CHOICE_HELPER Features requirementsOf(Implementation implementation) {
  using namespace feature;
  constexpr Features kSse41 = sse2 | sse3 | ssse3 | sse41;
  constexpr Features kAvx2 = kSse41 | sse42 | popcnt | avx | avx2;
  switch (implementation) {
    case Implementation::sse2:
      return sse2;
    case Implementation::sse41:
      return kSse41;
    case Implementation::avx2:
      return kAvx2;
    case Implementation::avx512:
      return kAvx2 | bmi1 | bmi2 | fma | f16c | avx512f | avx512bw | avx512vbmi | avx512vbmi2;
    case Implementation::scalar:
    case Implementation::neon:
      break;
  }
  return 0;
}

constexpr const char* nameOf(Implementation implementation) {
  switch (implementation) {
    case Implementation::scalar:
      return "scalar";
    case Implementation::sse2:
      return "sse2";
    case Implementation::sse41:
      return "sse4.1";
    case Implementation::avx2:
      return "avx2";
    case Implementation::avx512:
      return "avx512";
    case Implementation::neon:
      return "neon";
  }
  return "scalar";
}

// Which implementations this build holds. The SSE2 one is the x86-64 baseline's (the 32-bit
// build must run on CPUs without SSE2); the AVX-512 one works on 64-bit lane masks, which 32-bit
// code has no registers for; the NEON one stores in little-endian order. A build for checking
// tools (BYTECONV_ONLY_SCALAR) holds them all but runs the scalar one.
BYTECONV_CHOICE_HELPER bool inBuild(Implementation implementation) {
  switch (implementation) {
    case Implementation::scalar:
      return true;
#if defined(BYTECONV_X86_KERNELS)
    case Implementation::sse2:
#if defined(__x86_64__) && defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case Implementation::sse41:
    case Implementation::avx2:
      return true;
    case Implementation::avx512:
#if defined(__x86_64__)
      return true;
#else
      return false;
#endif
#endif
#if defined(__aarch64__) && defined(__ARM_NEON) && defined(__ORDER_LITTLE_ENDIAN__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    case Implementation::neon:
      return true;
#endif
    default:
      break;
  }
  return false;
}

BYTECONV_CHOICE_HELPER bool runsOn(Implementation implementation, Features cpu) {
  return inBuild(implementation) && (requirementsOf(implementation) & ~cpu) == 0;
}

// The implementations of this build that a CPU with the features `cpu` runs, oldest first.
struct ImplementationList {
  Implementation items[kImplementations];
  std::size_t count;
};
BYTECONV_CHOICE_HELPER ImplementationList runnableOn(Features cpu) {
  ImplementationList list{{}, 0};
  for (const Implementation implementation : kAllImplementations) {
    if (runsOn(implementation, cpu)) list.items[list.count++] = implementation;
  }
  return list;
}

// The newest implementation of this build that a CPU with the features `cpu` runs (every CPU
// runs the scalar one), the last that runnableOn() would list. It keeps no array on the stack:
// in a static program it runs before the thread's storage, and with it a stack protector's
// canary, exists.
BYTECONV_CHOICE_HELPER Implementation bestFor(Features cpu) {
  Implementation best = Implementation::scalar;
#if defined(BYTECONV_ONLY_SCALAR)
  (void)cpu;
#else
  for (const Implementation implementation : kAllImplementations) {
    if (runsOn(implementation, cpu)) best = implementation;
  }
#endif
  return best;
}

// The running CPU's features, from the compiler runtime's record of them where it has every
// extension above (a few loads), else from the CPU itself. Safe to call from a resolver, before
// any constructor: it touches nothing that needs a relocation. Off x86 every implementation of the
// build runs on every CPU of its target, and the choice is made when compiling.
#if defined(BYTECONV_X86_KERNELS)
BYTECONV_BEFORE_CONSTRUCTORS Features cpuFeatures() noexcept;
#else
inline Features cpuFeatures() noexcept {
  return 0;
}
#endif

// The size, in bytes, of an output (for the decoders, of a text) past which the kernels of long
// inputs write with non-temporal stores: a quarter of the last cache level, which an output of
// that size would otherwise flush of everything else, as the C library's memcpy does.
// Read off the CPU once per process and then kept (the one value the library keeps, the same for
// every caller).
std::size_t streamingThreshold() noexcept;
// The threshold for a last cache level of `lastCache` bytes; 8 MiB where the CPU does not tell (0).
std::size_t streamingThresholdFor(std::size_t lastCache) noexcept;

#if defined(BYTECONV_X86_KERNELS)
// What cpuid answers for a leaf and subleaf.
struct CpuidAnswer {
  unsigned eax, ebx, ecx, edx;
};
using CpuidQuery = CpuidAnswer (*)(unsigned leaf, unsigned subleaf);
// The size of the last cache level that a CPU answering `cpuid` describes, or 0: the highest
// level its deterministic cache parameters list (leaf 4 on Intel, else 0x8000001D on AMD), else
// the L3 of AMD's leaf 0x80000006. A function of the answers alone, so that it can be tested
// with CPUs no machine at hand has.
std::size_t lastCacheSize(CpuidQuery cpuid) noexcept;
// lastCacheSize() of this CPU's own answers, or 0 where it has no cpuid.
std::size_t lastCacheOfThisCpu() noexcept;
#endif

// Whether a valgrind tool that checks each access (memcheck, helgrind, DRD) runs the process:
// under those, texts are scanned unit by unit (the vector scans read whole aligned blocks, past
// a text's end but never past its page, which such a tool reports or races).
BYTECONV_BEFORE_CONSTRUCTORS bool accessCheckerRunning() noexcept;

}  // namespace byteconv::dispatch

// The features a translation unit's build flags let the compiler use, from its predefined
// macros: an implementation's sources assert that these are within its requirements.
namespace byteconv::dispatch {
constexpr Features compiledFeatures() {
  Features found = 0;
#if defined(__SSE2__)
  found |= feature::sse2;
#endif
#if defined(__SSE3__)
  found |= feature::sse3;
#endif
#if defined(__SSSE3__)
  found |= feature::ssse3;
#endif
#if defined(__SSE4_1__)
  found |= feature::sse41;
#endif
#if defined(__SSE4_2__) || defined(__CRC32__)
  found |= feature::sse42;
#endif
#if defined(__POPCNT__)
  found |= feature::popcnt;
#endif
#if defined(__AVX__) || defined(__XSAVE__)
  found |= feature::avx;
#endif
#if defined(__AVX2__)
  found |= feature::avx2;
#endif
#if defined(__BMI__)
  found |= feature::bmi1;
#endif
#if defined(__BMI2__)
  found |= feature::bmi2;
#endif
#if defined(__FMA__)
  found |= feature::fma;
#endif
#if defined(__F16C__)
  found |= feature::f16c;
#endif
#if defined(__AVX512F__)
  found |= feature::avx512f;
#endif
#if defined(__AVX512BW__)
  found |= feature::avx512bw;
#endif
#if defined(__AVX512VBMI__)
  found |= feature::avx512vbmi;
#endif
#if defined(__AVX512VBMI2__)
  found |= feature::avx512vbmi2;
#endif
#if defined(__AVX512VL__) || defined(__AVX512CD__) || defined(__AVX512DQ__) ||                 \
    defined(__AVX512IFMA__) || defined(__AVX512VNNI__) || defined(__AVX512BITALG__) ||         \
    defined(__AVX512VPOPCNTDQ__) || defined(__LZCNT__) || defined(__MOVBE__) ||                \
    defined(__GFNI__) || defined(__VPCLMULQDQ__) || defined(__AES__) || defined(__PCLMUL__) || \
    defined(__SHA__) || defined(__ADX__) || defined(__RDRND__) || defined(__SSE4A__) ||        \
    defined(__FMA4__) || defined(__XOP__) || defined(__TBM__) || defined(__AVXVNNI__)
  found |= feature::unknown;
#endif
  return found;
}
}  // namespace byteconv::dispatch

// Placed in each source of an implementation: its build enables no extension that the registry
// does not ask the CPU for before choosing it, beyond the target's baseline. Extensions the
// registry does not know fail too.
#define BYTECONV_COMPILED_FOR(IMPLEMENTATION)                        \
  static_assert(                                                     \
      (::byteconv::dispatch::compiledFeatures() &                    \
       ~(::byteconv::dispatch::requirementsOf(                       \
             ::byteconv::dispatch::Implementation::IMPLEMENTATION) | \
         ::byteconv::dispatch::feature::kTargetBaseline)) == 0,      \
      "this source is built for extensions the registry does not require of " #IMPLEMENTATION)

#endif  // BYTECONV_DISPATCH_REGISTRY_H
