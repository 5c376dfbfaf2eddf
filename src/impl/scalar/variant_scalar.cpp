// SPDX-License-Identifier: MIT
// The scalar variant (variants.h): the scalar definition behind the members' and the C functions'
// argument checks, for CPUs that run none of the build's vector implementations (older 32-bit
// x86 ones) and for builds that follow the scalar path alone (BYTECONV_ONLY_SCALAR). Built for the
// target's baseline, which on 32-bit x86 has no vector extension. Also the choice among the
// variants.
#include "dispatch/registry.h"
#include "impl/generic/variant_members.h"

BYTECONV_COMPILED_FOR(scalar);

#if defined(BYTECONV_VARIANTS)

namespace byteconv::kernels {

namespace {

// Every input is short: the scalar kernels serve any length.
struct ScalarShortPaths {
  static constexpr std::size_t kEncodeBytes = ~std::size_t{0};
  static constexpr std::size_t kTextUnits = 0;
  static constexpr std::size_t kDecodePairs = 0;
  struct Found {};
  template <class Unit>
  static void encode(const unsigned char* bytes, std::size_t count, Unit* out) {
    encodeOf(scalarKernels(), out)(bytes, count, out);
  }
  template <class Unit>
  static void encodeDigits(const unsigned char* bytes, std::size_t count, Unit* out, bool lower) {
    encodeDigitsOf(scalarKernels(), out)(bytes, count, out, lower);
  }
  template <class Unit>
  static std::size_t findNotDigit(const Unit* text, std::size_t length) {
    return findNotDigitOf(scalarKernels(), text)(text, length);
  }
  template <class Unit>
  static bool allDigits(const Unit* text, std::size_t length, Found&) {
    return findNotDigit(text, length) == length;
  }
  template <class Unit>
  static void decode(const Unit* digits, const Found&, std::size_t pairs, unsigned char* out) {
    decodeOf(scalarKernels(), digits)(digits, pairs, out);
  }
  template <class Unit>
  static void decodePairs(const Unit* digits, std::size_t pairs, unsigned char* out) {
    decodeOf(scalarKernels(), digits)(digits, pairs, out);
  }
};

struct ScalarKit {
  using Short = ScalarShortPaths;
  static constexpr bool kShortTexts = false;
  static const Kernels& table() { return scalarKernels(); }
  static constexpr std::size_t kVectorBytes = 0;
  template <class Unit>
  static void encode(const unsigned char* bytes, std::size_t count, Unit* out) {
    Short::encode(bytes, count, out);
  }
  static constexpr std::size_t kSpacedBytes = ~std::size_t{0};
  template <class Unit>
  static void spacedShort(const unsigned char* bytes, std::size_t count, Unit* out) {
    encodeSpacedOf(scalarKernels(), out)(bytes, count, out);
  }
  template <class Unit>
  static void spacedLong(const unsigned char* bytes, std::size_t count, Unit* out) {
    spacedShort(bytes, count, out);
  }
  template <class Unit>
  static bool scan(const Unit* text, std::size_t& length) {
    return scalarScan(text, length);
  }
  template <class Unit>
  static void decode(const Unit* digits, std::size_t pairs, unsigned char* out) {
    Short::decodePairs(digits, pairs, out);
  }
};

}  // namespace

}  // namespace byteconv::kernels

BYTECONV_DEFINE_PLAIN_MEMBERS(scalar, ScalarKit)
BYTECONV_DEFINE_SPACED_MEMBERS(scalar, ScalarKit)
BYTECONV_DEFINE_C_FUNCTIONS(scalar, ScalarKit)

namespace byteconv::kernels::variants {

BYTECONV_BEFORE_CONSTRUCTORS Variant chosenVariant(bool forScan) noexcept {
  const bool checker = forScan && dispatch::accessCheckerRunning();
  return variantFor(dispatch::bestFor(dispatch::cpuFeatures()), checker);
}

}  // namespace byteconv::kernels::variants

#endif
