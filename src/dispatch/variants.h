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

// The types of the bulk members and C functions (byteconv.h).
using IsHexStr = bool(const char*) noexcept;
using IsHexWcStr = bool(const Wide*) noexcept;
using Encode = int(const unsigned char*, int, char*, int) noexcept;
using EncodeWide = int(const unsigned char*, int, Wide*, int) noexcept;
using Decode = int(const char*, unsigned char*, int) noexcept;
using DecodeWide = int(const Wide*, unsigned char*, int) noexcept;
using HexEncode = std::ptrdiff_t(char*, std::size_t, const unsigned char*, std::size_t,
                                 unsigned) noexcept;
using HexEncodeWide = std::ptrdiff_t(Wide*, std::size_t, const unsigned char*, std::size_t,
                                     unsigned) noexcept;
using HexDecode = std::ptrdiff_t(unsigned char*, std::size_t, const char*, std::size_t, unsigned,
                                 std::size_t*) noexcept;
using HexDecodeWide = std::ptrdiff_t(unsigned char*, std::size_t, const Wide*, std::size_t,
                                     unsigned, std::size_t*) noexcept;
using HexCheck = std::ptrdiff_t(const char*, std::size_t, unsigned, std::size_t*) noexcept;
using HexCheckWide = std::ptrdiff_t(const Wide*, std::size_t, unsigned, std::size_t*) noexcept;

// The one list of the functions every variant defines (impl/generic/variant_members.h), from which
// their declarations, the EntryPoints below and the resolvers (resolvers.cpp) are made. Applies
// X(ARGUMENT, FIELD, FUNCTION, TYPE, FOR_SCAN, SYMBOL, RESOLVER) to each: its field in
// EntryPoints, the variant's function (overloaded by width), its type, whether it scans a
// terminated text (those take the checked variant under a memory checker), the exported symbol
// and that symbol's resolver.
// clang-format off
#define BYTECONV_FOR_EACH_ENTRY_POINT(X, ARGUMENT)                                               \
  X(ARGUMENT, isHexStr, isHexStr, IsHexStr, true,                                               \
    _ZN11CUtilHexStr8isHexStrEPKc, byteconv_resolve_isHexStr)                                   \
  X(ARGUMENT, isHexWcStr, isHexWcStr, IsHexWcStr, true,                                         \
    _ZN13CUtilHexWcStr10isHexWcStrEPKt, byteconv_resolve_isHexWcStr)                            \
  X(ARGUMENT, fromByteArray, fromByteArray, Encode, false,                                      \
    _ZN11CUtilHexStr13fromByteArrayEPKhiPci, byteconv_resolve_fromByteArray)                    \
  X(ARGUMENT, fromByteArrayWide, fromByteArray, EncodeWide, false,                              \
    _ZN13CUtilHexWcStr13fromByteArrayEPKhiPti, byteconv_resolve_fromByteArrayWide)              \
  X(ARGUMENT, fromByteArrayWithWS, fromByteArrayWithWS, Encode, false,                          \
    _ZN11CUtilHexStr19fromByteArrayWithWSEPKhiPci, byteconv_resolve_fromByteArrayWithWS)        \
  X(ARGUMENT, fromByteArrayWithWSWide, fromByteArrayWithWS, EncodeWide, false,                  \
    _ZN13CUtilHexWcStr19fromByteArrayWithWSEPKhiPti, byteconv_resolve_fromByteArrayWithWSWide)  \
  X(ARGUMENT, toByteArray, toByteArray, Decode, true,                                           \
    _ZN11CUtilHexStr11toByteArrayEPKcPhi, byteconv_resolve_toByteArray)                         \
  X(ARGUMENT, toByteArrayWide, toByteArray, DecodeWide, true,                                   \
    _ZN13CUtilHexWcStr11toByteArrayEPKtPhi, byteconv_resolve_toByteArrayWide)                   \
  X(ARGUMENT, hexEncode, hexEncode, HexEncode, false,                                           \
    byteconv_hex_encode, byteconv_resolve_hex_encode)                                           \
  X(ARGUMENT, hexEncodeWide, hexEncode, HexEncodeWide, false,                                   \
    byteconv_hex_encode16, byteconv_resolve_hex_encode16)                                       \
  X(ARGUMENT, hexDecode, hexDecode, HexDecode, false,                                           \
    byteconv_hex_decode, byteconv_resolve_hex_decode)                                           \
  X(ARGUMENT, hexDecodeWide, hexDecode, HexDecodeWide, false,                                   \
    byteconv_hex_decode16, byteconv_resolve_hex_decode16)                                       \
  X(ARGUMENT, hexCheck, hexCheck, HexCheck, false,                                              \
    byteconv_hex_check, byteconv_resolve_hex_check)                                             \
  X(ARGUMENT, hexCheckWide, hexCheck, HexCheckWide, false,                                      \
    byteconv_hex_check16, byteconv_resolve_hex_check16)
// clang-format on

#define BYTECONV_DECLARE_ENTRY_POINT(UNUSED, FIELD, FUNCTION, TYPE, ...) TYPE FUNCTION;
#define BYTECONV_DECLARE_VARIANT(NAME, UNUSED)                   \
  namespace NAME {                                               \
  BYTECONV_FOR_EACH_ENTRY_POINT(BYTECONV_DECLARE_ENTRY_POINT, ~) \
  }
BYTECONV_FOR_EACH_VARIANT(BYTECONV_DECLARE_VARIANT, ~)
#undef BYTECONV_DECLARE_VARIANT
#undef BYTECONV_DECLARE_ENTRY_POINT

// A variant's functions, for the tests, fuzzers and bench to call each one the CPU runs.
#define BYTECONV_ENTRY_POINT_FIELD(UNUSED, FIELD, FUNCTION, TYPE, ...) TYPE* FIELD;
struct EntryPoints {
  const char* name;
  Variant variant;
  BYTECONV_FOR_EACH_ENTRY_POINT(BYTECONV_ENTRY_POINT_FIELD, ~)
};
#undef BYTECONV_ENTRY_POINT_FIELD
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
