// SPDX-License-Identifier: MIT
// The NEON variant (variants.h) of 64-bit Arm, whose every CPU has Advanced SIMD: the NEON entry
// points of neon.h, which cover every length (short ones in one or two overlapping steps), for the
// members; the NEON table's text kernels for the C functions.
#include "dispatch/registry.h"
#include "impl/generic/variant_members.h"

BYTECONV_COMPILED_FOR(neon);

#if defined(BYTECONV_NEON_VARIANT)

#include "impl/arm/neon.h"

namespace byteconv::kernels {

namespace {

// Every length is short: neon.h's entry points take each count to its own path. Terminated texts
// are scanned by the NEON table's block loop, which needs no short path of its own.
struct NeonShortPaths {
  static constexpr std::size_t kEncodeBytes = ~std::size_t{0};
  static constexpr std::size_t kTextUnits = 0;
  static constexpr std::size_t kDecodePairs = ~std::size_t{0};
  struct Found {};
  template <class Unit>
  static void encode(const unsigned char* bytes, std::size_t count, Unit* out) {
    neon::encode(bytes, count, out);
  }
  template <class Unit>
  static void encodeDigits(const unsigned char* bytes, std::size_t count, Unit* out, bool lower) {
    encodeDigitsOf(*neonKernels(), out)(bytes, count, out, lower);
  }
  template <class Unit>
  static std::size_t findNotDigit(const Unit* text, std::size_t length) {
    return findNotDigitOf(*neonKernels(), text)(text, length);
  }
  template <class Unit>
  static bool allDigits(const Unit* text, std::size_t length, Found&) {
    return findNotDigit(text, length) == length;
  }
  template <class Unit>
  static void decode(const Unit* digits, const Found&, std::size_t pairs, unsigned char* out) {
    neon::decode(digits, pairs, out);
  }
  template <class Unit>
  static void decodePairs(const Unit* digits, std::size_t pairs, unsigned char* out) {
    neon::decode(digits, pairs, out);
  }
};

struct NeonKit {
  using Short = NeonShortPaths;
  static constexpr bool kShortTexts = false;
  static const Kernels& table() { return *neonKernels(); }
  static constexpr std::size_t kVectorBytes = 16;
  template <class Unit>
  static void encode(const unsigned char* bytes, std::size_t count, Unit* out) {
    neon::encode(bytes, count, out);
  }
  static constexpr std::size_t kSpacedBytes = ~std::size_t{0};
  template <class Unit>
  static void spacedShort(const unsigned char* bytes, std::size_t count, Unit* out) {
    neon::encodeSpaced(bytes, count, out);
  }
  template <class Unit>
  static void spacedLong(const unsigned char* bytes, std::size_t count, Unit* out) {
    neon::encodeSpaced(bytes, count, out);
  }
  template <class Unit>
  static bool scan(const Unit* text, std::size_t& length) {
    return scanBlocks<Neon>(text, length);
  }
  template <class Unit>
  static void decode(const Unit* digits, std::size_t pairs, unsigned char* out) {
    neon::decode(digits, pairs, out);
  }
};

}  // namespace

}  // namespace byteconv::kernels

BYTECONV_DEFINE_PLAIN_MEMBERS(neon, NeonKit)
BYTECONV_DEFINE_SPACED_MEMBERS(neon, NeonKit)
BYTECONV_DEFINE_C_FUNCTIONS(neon, NeonKit)

#endif
