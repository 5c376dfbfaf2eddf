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
#include "impl/kernels.h"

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

#define BYTECONV_DECLARE_VARIANT(NAME)                                                        \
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
  }
// And the bulk C functions (byteconv.h). They read nothing outside their texts, so the checked
// variant's are the baseline's; the choice for them never names it.
#define BYTECONV_DECLARE_C_FUNCTIONS(NAME)                                                  \
  namespace NAME {                                                                          \
  std::ptrdiff_t hexEncode(char* text, std::size_t capacity, const unsigned char* bytes,    \
                           std::size_t count, unsigned flags) noexcept;                     \
  std::ptrdiff_t hexEncode(Wide* text, std::size_t capacity, const unsigned char* bytes,    \
                           std::size_t count, unsigned flags) noexcept;                     \
  std::ptrdiff_t hexDecode(unsigned char* bytes, std::size_t capacity, const char* text,    \
                           std::size_t length, unsigned flags, std::size_t* stop) noexcept; \
  std::ptrdiff_t hexDecode(unsigned char* bytes, std::size_t capacity, const Wide* text,    \
                           std::size_t length, unsigned flags, std::size_t* stop) noexcept; \
  std::ptrdiff_t hexCheck(const char* text, std::size_t length, unsigned flags,             \
                          std::size_t* stop) noexcept;                                      \
  std::ptrdiff_t hexCheck(const Wide* text, std::size_t length, unsigned flags,             \
                          std::size_t* stop) noexcept;                                      \
  }

BYTECONV_DECLARE_VARIANT(scalar)
BYTECONV_DECLARE_C_FUNCTIONS(scalar)
#if defined(BYTECONV_X86_VARIANTS)
BYTECONV_DECLARE_VARIANT(avx2)
BYTECONV_DECLARE_VARIANT(sse41)
BYTECONV_DECLARE_C_FUNCTIONS(avx2)
BYTECONV_DECLARE_C_FUNCTIONS(sse41)
#endif
#if defined(BYTECONV_NEON_VARIANT)
BYTECONV_DECLARE_VARIANT(neon)
BYTECONV_DECLARE_C_FUNCTIONS(neon)
#endif
#if defined(BYTECONV_BASELINE_VARIANTS)
BYTECONV_DECLARE_VARIANT(avx512)
BYTECONV_DECLARE_VARIANT(baseline)
BYTECONV_DECLARE_VARIANT(checked)
BYTECONV_DECLARE_C_FUNCTIONS(avx512)
BYTECONV_DECLARE_C_FUNCTIONS(baseline)
BYTECONV_DECLARE_C_FUNCTIONS(checked)
#endif

#undef BYTECONV_DECLARE_VARIANT
#undef BYTECONV_DECLARE_C_FUNCTIONS

// The variant the resolvers pick on this CPU and under this tool (`forScan`: for the members that
// scan a text), from the registry's; it touches nothing that needs a relocation.
BYTECONV_BEFORE_CONSTRUCTORS Variant chosenVariant(bool forScan) noexcept;

}  // namespace byteconv::kernels::variants

// Returns MEMBER(...) of the variant chosen for this call, where the symbols are not resolved at
// load time (`FOR_SCAN`: a member that scans a text; false for the C functions).
#define BYTECONV_VARIANT_NAMESPACE ::byteconv::kernels::variants
#define BYTECONV_CALL_VARIANT_CASE(NAME, MEMBER, ...) \
  case BYTECONV_VARIANT_NAMESPACE::Variant::NAME:     \
    return BYTECONV_VARIANT_NAMESPACE::NAME::MEMBER(__VA_ARGS__);
#if defined(BYTECONV_BASELINE_VARIANTS)
#define BYTECONV_CALL_X86_64_VARIANTS(MEMBER, ...)          \
  BYTECONV_CALL_VARIANT_CASE(avx512, MEMBER, __VA_ARGS__)   \
  BYTECONV_CALL_VARIANT_CASE(baseline, MEMBER, __VA_ARGS__) \
  BYTECONV_CALL_VARIANT_CASE(checked, MEMBER, __VA_ARGS__)
#else
#define BYTECONV_CALL_X86_64_VARIANTS(MEMBER, ...)
#endif
#if defined(BYTECONV_X86_VARIANTS)
#define BYTECONV_CALL_X86_VARIANTS(MEMBER, ...)         \
  BYTECONV_CALL_VARIANT_CASE(avx2, MEMBER, __VA_ARGS__) \
  BYTECONV_CALL_VARIANT_CASE(sse41, MEMBER, __VA_ARGS__)
#else
#define BYTECONV_CALL_X86_VARIANTS(MEMBER, ...)
#endif
#if defined(BYTECONV_NEON_VARIANT)
#define BYTECONV_CALL_NEON_VARIANT(MEMBER, ...) \
  BYTECONV_CALL_VARIANT_CASE(neon, MEMBER, __VA_ARGS__)
#else
#define BYTECONV_CALL_NEON_VARIANT(MEMBER, ...)
#endif
#define BYTECONV_CALL_VARIANT(FOR_SCAN, MEMBER, ...)             \
  switch (BYTECONV_VARIANT_NAMESPACE::chosenVariant(FOR_SCAN)) { \
    BYTECONV_CALL_X86_64_VARIANTS(MEMBER, __VA_ARGS__)           \
    BYTECONV_CALL_X86_VARIANTS(MEMBER, __VA_ARGS__)              \
    BYTECONV_CALL_NEON_VARIANT(MEMBER, __VA_ARGS__)              \
    default:                                                     \
      break;                                                     \
  }                                                              \
  return BYTECONV_VARIANT_NAMESPACE::scalar::MEMBER(__VA_ARGS__)

#endif

#endif  // BYTECONV_KERNELS_VARIANTS_H
