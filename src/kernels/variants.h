// SPDX-License-Identifier: MIT
// Whole-member variants of the bulk members, one per instruction set, that the members' symbols
// resolve to once, when the loader binds them (GNU indirect functions, on x86-64 ELF with glibc).
// Each variant has the argument checks and its kernels built in: a call pays no feature query,
// no table and no indirect call. resolvers.cpp picks one with variantFor(); the tests call each
// variant the CPU supports directly. Elsewhere (the DLLs, other systems) the members choose their
// kernels on every call (hex_text.h).
//   avx512:    AVX-512 short paths (BW and VBMI, with BMI1 and BMI2), AVX2 block loops. VBMI's
//              byte permutes came with the CPUs whose clock barely drops for 512-bit work; the
//              older AVX-512 CPUs, which slow down the whole core for it, lack VBMI and keep AVX2
//   avx2:      AVX2 block loops, SSE4.1 and SSSE3 short paths
//   sse41:     SSE4.1 block loops and short paths
//   baseline:  SSE2, which every x86-64 CPU has
//   checked:   the baseline with the scalar scan, for valgrind's tools that check each access
//              (memcheck, helgrind, DRD), which would report or race the vector scans'
//              whole-block reads
#ifndef BYTECONV_KERNELS_VARIANTS_H
#define BYTECONV_KERNELS_VARIANTS_H

#include <cstddef>
#include <cstdint>  // glibc's <stdint.h> defines __GLIBC__

#include "dispatch/registry.h"
#include "kernels/kernels.h"

#if defined(BYTECONV_X86_KERNELS) && defined(__x86_64__) && defined(__ELF__) && \
    defined(__GLIBC__) && !defined(BYTECONV_ONLY_SCALAR)
#define BYTECONV_RESOLVED_MEMBERS 1
#endif

#if defined(BYTECONV_RESOLVED_MEMBERS)

namespace byteconv::kernels::variants {

enum class Variant { baseline, sse41, avx2, avx512, checked };

// The variant of an implementation (dispatch/registry.h); `accessChecker` only for the members
// that scan.
constexpr Variant variantFor(dispatch::Implementation implementation, bool accessChecker) {
  if (accessChecker) return Variant::checked;
  switch (implementation) {
    case dispatch::Implementation::avx512:
      return Variant::avx512;
    case dispatch::Implementation::avx2:
      return Variant::avx2;
    case dispatch::Implementation::sse41:
      return Variant::sse41;
    default:
      return Variant::baseline;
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
// And the bulk C functions (byteconv.h), which every variant but the checked one has: they read
// nothing outside their texts.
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

BYTECONV_DECLARE_VARIANT(avx512)
BYTECONV_DECLARE_VARIANT(avx2)
BYTECONV_DECLARE_VARIANT(sse41)
BYTECONV_DECLARE_VARIANT(baseline)
BYTECONV_DECLARE_VARIANT(checked)
BYTECONV_DECLARE_C_FUNCTIONS(avx512)
BYTECONV_DECLARE_C_FUNCTIONS(avx2)
BYTECONV_DECLARE_C_FUNCTIONS(sse41)
BYTECONV_DECLARE_C_FUNCTIONS(baseline)

#undef BYTECONV_DECLARE_VARIANT
#undef BYTECONV_DECLARE_C_FUNCTIONS

// The variant the resolvers pick on this CPU and under this tool (`forScan`: for the members that
// scan a text), from the registry's; it touches nothing that needs a relocation.
BYTECONV_BEFORE_CONSTRUCTORS Variant chosenVariant(bool forScan) noexcept;

}  // namespace byteconv::kernels::variants

#endif

#endif  // BYTECONV_KERNELS_VARIANTS_H
