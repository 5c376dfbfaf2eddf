// SPDX-License-Identifier: MIT
// The digits of a text whose other units are skipped, gathered in one pass by the VBMI2
// compress: what the C functions' decode of such a text reads in the AVX-512 variant, in place of
// the copy with those units made spaces (the kit's Squeeze, generic/non_digits.h), and the
// white-space squeeze's for whole chunks. For builds with AVX-512 BW and VBMI2 only; everything
// here has internal linkage.
#ifndef BYTECONV_X86_NON_DIGITS_AVX512_H
#define BYTECONV_X86_NON_DIGITS_AVX512_H

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "impl/kernels.h"

namespace byteconv::kernels {

namespace {

namespace non_digits {

// Stores the lanes `kept` of 64 characters in order from `out` on, and all 64 bytes of the
// register with them; returns how many were kept.
inline std::size_t storeKept(__m512i chars, __mmask64 kept, char* out) {
  _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(kept, chars));
  return static_cast<std::size_t>(_mm_popcnt_u64(_cvtmask64_u64(kept)));
}

// The digit lanes of 64 characters, or of 32 wide units in 16-bit lanes (any value above 0xFF
// is no digit).
inline __mmask64 digitLanes8(__m512i chars) {
  const __m512i decimal = _mm512_sub_epi8(chars, _mm512_set1_epi8('0'));
  const __m512i letter =
      _mm512_sub_epi8(_mm512_or_si512(chars, _mm512_set1_epi8(0x20)), _mm512_set1_epi8('a'));
  return _kor_mask64(_mm512_cmplt_epu8_mask(decimal, _mm512_set1_epi8(10)),
                     _mm512_cmplt_epu8_mask(letter, _mm512_set1_epi8(6)));
}
inline __mmask32 digitLanes16(__m512i units) {
  const __m512i decimal = _mm512_sub_epi16(units, _mm512_set1_epi16('0'));
  const __m512i letter =
      _mm512_sub_epi16(_mm512_or_si512(units, _mm512_set1_epi16(0x20)), _mm512_set1_epi16('a'));
  return _kor_mask32(_mm512_cmplt_epu16_mask(decimal, _mm512_set1_epi16(10)),
                     _mm512_cmplt_epu16_mask(letter, _mm512_set1_epi16(6)));
}

// One step of a squeeze or a count: the units of one register, those past `units` (fewer than a
// register's lanes only in the last step) left unread.
struct Narrow {
  static constexpr std::size_t kLanes = 64;
  static __m512i load(const char* text, std::size_t units) {
    if (units >= kLanes) return _mm512_loadu_si512(text);
    return _mm512_maskz_loadu_epi8(_bzhi_u64(~0ull, static_cast<unsigned>(units)), text);
  }
  static std::size_t count(__m512i chars) {
    return static_cast<std::size_t>(_mm_popcnt_u64(_cvtmask64_u64(digitLanes8(chars))));
  }
  static std::size_t squeeze(__m512i chars, char* digits) {
    return storeKept(chars, digitLanes8(chars), digits);
  }
};
struct Wide16 {
  static constexpr std::size_t kLanes = 32;
  static __m512i load(const Wide* text, std::size_t units) {
    if (units >= kLanes) return _mm512_loadu_si512(text);
    return _mm512_maskz_loadu_epi16(_bzhi_u32(~0u, static_cast<unsigned>(units)), text);
  }
  static std::size_t count(__m512i units) {
    return static_cast<std::size_t>(_mm_popcnt_u32(_cvtmask32_u32(digitLanes16(units))));
  }
  // The digits, all below 0x80, narrowed to characters.
  static std::size_t squeeze(__m512i units, char* digits) {
    const __mmask32 lanes = digitLanes16(units);
    const __m256i chars = _mm512_cvtepi16_epi8(_mm512_maskz_compress_epi16(lanes, units));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(digits), chars);
    return static_cast<std::size_t>(_mm_popcnt_u32(_cvtmask32_u32(lanes)));
  }
};
inline Narrow stepsOf(const char*) {
  return {};
}
inline Wide16 stepsOf(const Wide*) {
  return {};
}

// The kit's Squeeze (generic/non_digits.h).
struct DigitSqueeze {
  static constexpr bool kSqueezes = true;
  static constexpr std::size_t kSlack = 64;

  // The digits of text[0, units), in order, from `digits` on; returns how many.
  template <class Unit>
  static std::size_t squeeze(const Unit* text, std::size_t units, char* digits) {
    using Steps = decltype(stepsOf(text));
    std::size_t end = 0;
    for (std::size_t at = 0; at < units; at += Steps::kLanes)
      end += Steps::squeeze(Steps::load(text + at, units - at), digits + end);
    return end;
  }

  // How many units of text[0, length) are digits.
  template <class Unit>
  static std::size_t countDigits(const Unit* text, std::size_t length) {
    using Steps = decltype(stepsOf(text));
    std::size_t digits = 0;
    for (std::size_t at = 0; at < length; at += Steps::kLanes)
      digits += Steps::count(Steps::load(text + at, length - at));
    return digits;
  }
};

}  // namespace non_digits

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_X86_NON_DIGITS_AVX512_H
