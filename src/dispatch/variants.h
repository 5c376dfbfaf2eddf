// SPDX-License-Identifier: MIT
// Whole-member variants of the bulk members and C functions, one per implementation of the
// registry (dispatch/registry.h), each with the argument checks and its kernels built in. On
// x86-64 ELF with glibc the symbols resolve to one once, when the loader binds them (GNU indirect
// functions, resolvers.cpp): a call pays no feature query, no table and no indirect call. On the
// other x86 targets (the DLLs) each call goes to the variant chosen then
// (BYTECONV_CALL_VARIANT). The tests call each variant the CPU supports directly.
//   avx512:    AVX-512 short paths (BW and VBMI, with BMI1 and BMI2), AVX2 block loops. VBMI's
//              byte permutes came with the CPUs whose clock barely drops for 512-bit work; the
//              older AVX-512 CPUs, which slow down the whole core for it, lack VBMI and keep AVX2
//   avx2:      AVX2 block loops, SSE4.1 and SSSE3 short paths
//   sse41:     SSE4.1 block loops and short paths
//   baseline:  SSE2, which every x86-64 CPU has
//   scalar:    the scalar definition, for 32-bit CPUs without SSE4.1 and for builds of it alone
//   checked:   the baseline with the scalar scan, for valgrind's tools that check each access
//              (memcheck, helgrind, DRD), which would report or race the vector scans'
//              whole-block reads
#ifndef BYTECONV_KERNELS_VARIANTS_H
#define BYTECONV_KERNELS_VARIANTS_H

#include <cstddef>
#include <cstdint>  // glibc's <stdint.h> defines __GLIBC__

#include "dispatch/registry.h"
#include "dispatch/tables.h"

// Every target has the scalar variant; x86 the SSE4.1 and AVX2 ones, 64-bit x86 also the SSE2
// baseline, the checked one and AVX-512; 64-bit Arm the NEON one.
#define BYTECONV_VARIANTS 1
#if defined(BYTECONV_X86_KERNELS)
#define BYTECONV_X86_VARIANTS 1
#if defined(__x86_64__)
#define BYTECONV_BASELINE_VARIANTS 1
#endif
#if defined(__x86_64__) && defined(__ELF__) && defined(__GLIBC__)
#define BYTECONV_RESOLVED_MEMBERS 1
#endif
#endif
#if defined(BYTECONV_NEON_BASELINE)
#define BYTECONV_NEON_VARIANT 1
#endif

#if defined(BYTECONV_VARIANTS)

namespace byteconv::kernels::variants {

enum class Variant { scalar, baseline, sse41, avx2, avx512, checked, neon };

// The variant of an implementation; `accessChecker` only for the members that scan.
BYTECONV_CHOICE_HELPER Variant variantFor(dispatch::Implementation implementation,
                                          bool accessChecker) {
#if defined(BYTECONV_BASELINE_VARIANTS)
  if (accessChecker) return Variant::checked;
#else
  if (accessChecker) return Variant::scalar;
#endif
  switch (implementation) {
    case dispatch::Implementation::avx512:
      return Variant::avx512;
    case dispatch::Implementation::avx2:
      return Variant::avx2;
    case dispatch::Implementation::sse41:
      return Variant::sse41;
    case dispatch::Implementation::sse2:
      return Variant::baseline;
    case dispatch::Implementation::neon:
      return Variant::neon;
    default:
      return Variant::scalar;
  }
}

// Applies X(NAME, ARGUMENT) to every variant of this target, newest first, the checked one among
// them where there is one.
#if defined(BYTECONV_BASELINE_VARIANTS)
#define BYTECONV_X86_64_VARIANTS(X, ARGUMENT) X(avx512, ARGUMENT) X(checked, ARGUMENT)
#define BYTECONV_BASELINE_VARIANT(X, ARGUMENT) X(baseline, ARGUMENT)
#else
#define BYTECONV_X86_64_VARIANTS(X, ARGUMENT)
#define BYTECONV_BASELINE_VARIANT(X, ARGUMENT)
#endif
#if defined(BYTECONV_X86_VARIANTS)
#define BYTECONV_X86_ONLY_VARIANTS(X, ARGUMENT) X(avx2, ARGUMENT) X(sse41, ARGUMENT)
#else
#define BYTECONV_X86_ONLY_VARIANTS(X, ARGUMENT)
#endif
#if defined(BYTECONV_NEON_VARIANT)
#define BYTECONV_NEON_VARIANTS(X, ARGUMENT) X(neon, ARGUMENT)
#else
#define BYTECONV_NEON_VARIANTS(X, ARGUMENT)
#endif
// clang-format off
#define BYTECONV_FOR_EACH_VARIANT(X, ARGUMENT)                                      \
  BYTECONV_X86_64_VARIANTS(X, ARGUMENT) BYTECONV_X86_ONLY_VARIANTS(X, ARGUMENT)  \
  BYTECONV_BASELINE_VARIANT(X, ARGUMENT) BYTECONV_NEON_VARIANTS(X, ARGUMENT) X(scalar, ARGUMENT)
// clang-format on

// Each variant's bulk members and C functions (byteconv.h), with the argument checks built in.
#define BYTECONV_DECLARE_VARIANT(NAME, UNUSED)                                                \
  namespace NAME {                                                                            \
  bool isHexStr(const char* text) noexcept;                                                   \
  bool isHexWcStr(const Wide* text) noexcept;                                                 \
  int fromByteArray(const unsigned char* bytes, int count, char* out, int capacity) noexcept; \
  int fromByteArray(const unsigned char* bytes, int count, Wide* out, int capacity) noexcept; \
  int fromByteArrayWithWS(const unsigned char* bytes, int count, char* out,                   \
                          int capacity) noexcept;                                             \
  int fromByteArrayWithWS(const unsigned char* bytes, int count, Wide* out,                   \
                          int capacity) noexcept;                                             \
  int toByteArray(const char* text, unsigned char* bytes, int capacity) noexcept;             \
  int toByteArray(const Wide* text, unsigned char* bytes, int capacity) noexcept;             \
  std::ptrdiff_t hexEncode(char* text, std::size_t capacity, const unsigned char* bytes,      \
                           std::size_t count, unsigned flags) noexcept;                       \
  std::ptrdiff_t hexEncode(Wide* text, std::size_t capacity, const unsigned char* bytes,      \
                           std::size_t count, unsigned flags) noexcept;                       \
  std::ptrdiff_t hexDecode(unsigned char* bytes, std::size_t capacity, const char* text,      \
                           std::size_t length, unsigned flags, std::size_t* stop) noexcept;   \
  std::ptrdiff_t hexDecode(unsigned char* bytes, std::size_t capacity, const Wide* text,      \
                           std::size_t length, unsigned flags, std::size_t* stop) noexcept;   \
  std::ptrdiff_t hexCheck(const char* text, std::size_t length, unsigned flags,               \
                          std::size_t* stop) noexcept;                                        \
  std::ptrdiff_t hexCheck(const Wide* text, std::size_t length, unsigned flags,               \
                          std::size_t* stop) noexcept;                                        \
  }
BYTECONV_FOR_EACH_VARIANT(BYTECONV_DECLARE_VARIANT, ~)
#undef BYTECONV_DECLARE_VARIANT

// A variant's functions, for the tests, fuzzers and bench to call each one the CPU runs.
struct EntryPoints {
  const char* name;
  Variant variant;
  bool (*isHexStr)(const char*) noexcept;
  bool (*isHexWcStr)(const Wide*) noexcept;
  int (*fromByteArray)(const unsigned char*, int, char*, int) noexcept;
  int (*fromByteArrayWide)(const unsigned char*, int, Wide*, int) noexcept;
  int (*fromByteArrayWithWS)(const unsigned char*, int, char*, int) noexcept;
  int (*fromByteArrayWithWSWide)(const unsigned char*, int, Wide*, int) noexcept;
  int (*toByteArray)(const char*, unsigned char*, int) noexcept;
  int (*toByteArrayWide)(const Wide*, unsigned char*, int) noexcept;
  std::ptrdiff_t (*hexEncode)(char*, std::size_t, const unsigned char*, std::size_t,
                              unsigned) noexcept;
  std::ptrdiff_t (*hexEncodeWide)(Wide*, std::size_t, const unsigned char*, std::size_t,
                                  unsigned) noexcept;
  std::ptrdiff_t (*hexDecode)(unsigned char*, std::size_t, const char*, std::size_t, unsigned,
                              std::size_t*) noexcept;
  std::ptrdiff_t (*hexDecodeWide)(unsigned char*, std::size_t, const Wide*, std::size_t, unsigned,
                                  std::size_t*) noexcept;
  std::ptrdiff_t (*hexCheck)(const char*, std::size_t, unsigned, std::size_t*) noexcept;
  std::ptrdiff_t (*hexCheckWide)(const Wide*, std::size_t, unsigned, std::size_t*) noexcept;
};
struct EntryPointList {
  const EntryPoints* items;
  std::size_t count;
};
// Every variant of this target, newest first, whether or not this CPU runs it.
EntryPointList variantsOfTarget() noexcept;

// The variant the resolvers pick on this CPU and under this tool (`forScan`: for the members that
// scan a text), from the registry's; it touches nothing that needs a relocation.
BYTECONV_BEFORE_CONSTRUCTORS Variant chosenVariant(bool forScan) noexcept;

}  // namespace byteconv::kernels::variants

// Returns MEMBER(ARGUMENTS) of the variant chosen for this call, where the symbols are not
// resolved at load time (`FOR_SCAN`: a member that scans a text; false for the C functions).
#define BYTECONV_CALL_VARIANT_CASE(NAME, CALL)       \
  case ::byteconv::kernels::variants::Variant::NAME: \
    return ::byteconv::kernels::variants::NAME::CALL;
#define BYTECONV_CALL_VARIANT(FOR_SCAN, CALL)                       \
  switch (::byteconv::kernels::variants::chosenVariant(FOR_SCAN)) { \
    BYTECONV_FOR_EACH_VARIANT(BYTECONV_CALL_VARIANT_CASE, CALL)     \
    default:                                                        \
      break;                                                        \
  }                                                                 \
  return ::byteconv::kernels::variants::scalar::CALL

#endif

#endif  // BYTECONV_KERNELS_VARIANTS_H
