// SPDX-License-Identifier: MIT
// The bulk members' and C functions' symbols as GNU indirect functions: each resolver runs once,
// when the loader binds the symbol (at load time, or at the first call without LD_BIND_NOW; in a
// static program through its IRELATIVE relocations, before any constructor), and returns the member
// of the variant for this CPU (variants.h). A call then goes through the PLT straight to that
// variant, as calls to glibc's string functions go to theirs. The symbols keep their names and
// version; only their ELF type is GNU_IFUNC, which the loader alone sees.
//
// The public headers declare the members as class members, which cannot carry the ifunc
// attribute; the declarations here give their mangled names to free functions instead. This file
// includes no public header, so nothing here sees both.
#include "dispatch/variants.h"

#if defined(BYTECONV_RESOLVED_MEMBERS)

namespace {

using byteconv::kernels::Wide;
using byteconv::kernels::variants::chosenVariant;
using byteconv::kernels::variants::Variant;
namespace variants = byteconv::kernels::variants;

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

}  // namespace

// Defines the resolver RESOLVER, returning a TYPE*, choosing among the variants' MEMBER, and
// declares SYMBOL an exported indirect function resolved by it.
#define BYTECONV_RESOLVED_CASE(NAME, MEMBER) \
  case Variant::NAME:                        \
    return variants::NAME::MEMBER;
#define BYTECONV_RESOLVED(SYMBOL, RESOLVER, TYPE, MEMBER, FOR_SCAN)                     \
  extern "C" {                                                                          \
  BYTECONV_BEFORE_CONSTRUCTORS __attribute__((visibility("hidden"))) TYPE* RESOLVER() { \
    switch (chosenVariant(FOR_SCAN)) {                                                  \
      BYTECONV_FOR_EACH_VARIANT(BYTECONV_RESOLVED_CASE, MEMBER)                         \
      default:                                                                          \
        break;                                                                          \
    }                                                                                   \
    return variants::scalar::MEMBER;                                                    \
  }                                                                                     \
  }                                                                                     \
  TYPE SYMBOL##_entry __asm__(#SYMBOL) __attribute__((ifunc(#RESOLVER), visibility("default")));

// CUtilHexStr
BYTECONV_RESOLVED(_ZN11CUtilHexStr8isHexStrEPKc, byteconv_resolve_isHexStr, IsHexStr, isHexStr,
                  true)
BYTECONV_RESOLVED(_ZN11CUtilHexStr13fromByteArrayEPKhiPci, byteconv_resolve_fromByteArray, Encode,
                  fromByteArray, false)
BYTECONV_RESOLVED(_ZN11CUtilHexStr19fromByteArrayWithWSEPKhiPci,
                  byteconv_resolve_fromByteArrayWithWS, Encode, fromByteArrayWithWS, false)
BYTECONV_RESOLVED(_ZN11CUtilHexStr11toByteArrayEPKcPhi, byteconv_resolve_toByteArray, Decode,
                  toByteArray, true)
// CUtilHexWcStr
BYTECONV_RESOLVED(_ZN13CUtilHexWcStr10isHexWcStrEPKt, byteconv_resolve_isHexWcStr, IsHexWcStr,
                  isHexWcStr, true)
BYTECONV_RESOLVED(_ZN13CUtilHexWcStr13fromByteArrayEPKhiPti, byteconv_resolve_fromByteArrayWide,
                  EncodeWide, fromByteArray, false)
BYTECONV_RESOLVED(_ZN13CUtilHexWcStr19fromByteArrayWithWSEPKhiPti,
                  byteconv_resolve_fromByteArrayWithWSWide, EncodeWide, fromByteArrayWithWS, false)
BYTECONV_RESOLVED(_ZN13CUtilHexWcStr11toByteArrayEPKtPhi, byteconv_resolve_toByteArrayWide,
                  DecodeWide, toByteArray, true)

// The C interface
BYTECONV_RESOLVED(byteconv_hex_encode, byteconv_resolve_hex_encode, HexEncode, hexEncode, false)
BYTECONV_RESOLVED(byteconv_hex_encode16, byteconv_resolve_hex_encode16, HexEncodeWide, hexEncode,
                  false)
BYTECONV_RESOLVED(byteconv_hex_decode, byteconv_resolve_hex_decode, HexDecode, hexDecode, false)
BYTECONV_RESOLVED(byteconv_hex_decode16, byteconv_resolve_hex_decode16, HexDecodeWide, hexDecode,
                  false)
BYTECONV_RESOLVED(byteconv_hex_check, byteconv_resolve_hex_check, HexCheck, hexCheck, false)
BYTECONV_RESOLVED(byteconv_hex_check16, byteconv_resolve_hex_check16, HexCheckWide, hexCheck, false)

#endif
