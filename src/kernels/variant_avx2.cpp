// SPDX-License-Identifier: MIT
// The members' AVX2 variant (variants.h): the short paths built with AVX2's encodings, the AVX2
// block loops for longer inputs. Built with -mavx2; resolved to only on a CPU with AVX2, SSE4.1
// and SSSE3.
#include "kernels/variant_members.h"

#if defined(BYTECONV_RESOLVED_MEMBERS)

namespace byteconv::kernels {

namespace {

struct Avx2Kit {
  using Short = members::CommonShortPaths;
  static constexpr bool kShortTexts = true;
  template <class Unit>
  static void encode(const unsigned char* bytes, std::size_t count, Unit* out) {
    encodeOf(*avx2Kernels(), out)(bytes, count, out);
  }
  template <class Unit>
  static bool scan(const Unit* text, std::size_t& length) {
    return scanAvx2(text, length);
  }
  template <class Unit>
  static void decode(const Unit* digits, std::size_t pairs, unsigned char* out) {
    decodeAvx2(digits, pairs, out);
  }
};

}  // namespace

}  // namespace byteconv::kernels

BYTECONV_DEFINE_PLAIN_MEMBERS(avx2, Avx2Kit)

#endif
