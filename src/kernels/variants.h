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

#include <cstdint>  // glibc's <stdint.h> defines __GLIBC__

#include "kernels/kernels.h"

#if defined(BYTECONV_X86_KERNELS) && defined(__x86_64__) && defined(__ELF__) && \
    defined(__GLIBC__) && !defined(BYTECONV_ONLY_SCALAR)
#define BYTECONV_RESOLVED_MEMBERS 1
#endif

#if defined(BYTECONV_RESOLVED_MEMBERS)

namespace byteconv::kernels::variants {

enum class Variant { baseline, sse41, avx2, avx512, checked };

// The variant for a CPU with these extensions; `accessChecker` only for the members that scan.
// AVX2 counts only beside SSE4.1 and SSSE3, whose short paths the AVX2 variant takes, and AVX-512
// only beside all three, whose loops the AVX-512 variant takes for longer inputs: a virtual CPU
// may offer the newer extensions alone.
constexpr Variant variantFor(bool avx512, bool avx2, bool sse41AndSsse3, bool accessChecker) {
  if (accessChecker) return Variant::checked;
  if (avx512 && avx2 && sse41AndSsse3) return Variant::avx512;
  if (avx2 && sse41AndSsse3) return Variant::avx2;
  if (sse41AndSsse3) return Variant::sse41;
  return Variant::baseline;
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

BYTECONV_DECLARE_VARIANT(avx512)
BYTECONV_DECLARE_VARIANT(avx2)
BYTECONV_DECLARE_VARIANT(sse41)
BYTECONV_DECLARE_VARIANT(baseline)
BYTECONV_DECLARE_VARIANT(checked)

#undef BYTECONV_DECLARE_VARIANT

// Code that runs when the loader binds a symbol, maybe before any constructor, a sanitizer's
// runtime included: it is left uninstrumented.
#if defined(__has_attribute) && __has_attribute(disable_sanitizer_instrumentation)
#define BYTECONV_BEFORE_CONSTRUCTORS __attribute__((disable_sanitizer_instrumentation))
#else
#define BYTECONV_BEFORE_CONSTRUCTORS __attribute__((no_sanitize("address", "thread", "undefined")))
#endif

// The variant the resolvers pick on this CPU and under this tool (`forScan`: for the members that
// scan a text). It queries the CPU itself and touches nothing that needs a relocation.
BYTECONV_BEFORE_CONSTRUCTORS Variant chosenVariant(bool forScan) noexcept;

}  // namespace byteconv::kernels::variants

#endif

#endif  // BYTECONV_KERNELS_VARIANTS_H
