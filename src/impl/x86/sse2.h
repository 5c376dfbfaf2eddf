// SPDX-License-Identifier: MIT
// The SSE2 spaced encoder: 16 bytes per step, without SSSE3's byte shuffle, which the variants of
// 64-bit x86 take for spaced arrays of up to 31 bytes (variant_baseline.cpp). Included only by
// that source, built for the x86-64 baseline; everything here has internal linkage, so no copy of
// it built for another instruction set can stand in for it.
#ifndef BYTECONV_KERNELS_SSE2_H
#define BYTECONV_KERNELS_SSE2_H

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "impl/scalar/scalar.h"

namespace byteconv::kernels {

namespace {

struct Sse2 {
  static constexpr std::size_t kSpacedBytes = 16;

  // The digit characters of nibbles 0 to 15: '0' + n, and 7 more for the letters.
  static __m128i digitsOf(__m128i nibbles) {
    const __m128i letters =
        _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8('A' - '0' - 10));
    return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
  }
  // The 32 digits of 16 bytes, as two vectors of 16 characters in text order.
  static void pairsOfBytes(__m128i bytes, __m128i& first, __m128i& second) {
    const __m128i mask = _mm_set1_epi8(0x0F);
    const __m128i high = digitsOf(_mm_and_si128(_mm_srli_epi16(bytes, 4), mask));
    const __m128i low = digitsOf(_mm_and_si128(bytes, mask));
    first = _mm_unpacklo_epi8(high, low);
    second = _mm_unpackhi_epi8(high, low);
  }

  // Without a byte shuffle each pair goes out on its own, as a lane of four units (high digit, low
  // digit, space, zero) written 3 units after the one before, so that the next lane overwrites
  // its zero. The last lane of a block gives only its three units: the block writes 48 units.
  template <class Unit, class Lane>
  static void storeLane(Lane lane, Unit* out, bool whole) {
    std::memcpy(out, &lane, whole ? sizeof(Lane) : 3 * sizeof(Unit));
  }
  // The lanes "HL " of the pairs in `pairs` (8 pairs as 16-bit lanes), in text order.
  static void storeSpaced(__m128i pairs, char* out, bool last) {
    const __m128i space = _mm_set1_epi16(' ');
    storeLanes(_mm_unpacklo_epi16(pairs, space), out, false);
    storeLanes(_mm_unpackhi_epi16(pairs, space), out + 12, last);
  }
  static void storeSpaced(__m128i pairs, Wide* out, bool last) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i space = _mm_set1_epi32(' ');
    const __m128i low = _mm_unpacklo_epi8(pairs, zero);
    const __m128i high = _mm_unpackhi_epi8(pairs, zero);
    storeLanes(_mm_unpacklo_epi32(low, space), out, false);
    storeLanes(_mm_unpackhi_epi32(low, space), out + 6, false);
    storeLanes(_mm_unpacklo_epi32(high, space), out + 12, false);
    storeLanes(_mm_unpackhi_epi32(high, space), out + 18, last);
  }
  // Four lanes of 4 characters, or two of 4 wide units.
  static void storeLanes(__m128i lanes, char* out, bool last) {
    const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(lanes));
    const auto high =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes, lanes)));
    storeLane(static_cast<std::uint32_t>(low), out, true);
    storeLane(static_cast<std::uint32_t>(low >> 32), out + 3, true);
    storeLane(static_cast<std::uint32_t>(high), out + 6, true);
    storeLane(static_cast<std::uint32_t>(high >> 32), out + 9, !last);
  }
  static void storeLanes(__m128i lanes, Wide* out, bool last) {
    const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(lanes));
    const auto high =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes, lanes)));
    storeLane(low, out, true);
    storeLane(high, out + 3, !last);
  }
};

namespace sse2 {

// Spaced arrays up to this many bytes take the SSE2 path in the members: below two AVX2 blocks
// the AVX2 table would hand them to the SSE4.1 one, a second call through a table.
constexpr std::size_t kShortSpacedBytes = 31;

// 16 to 31 bytes: the block of the first 16 and the one of the last 16, both loaded before any
// store, which overlap in the middle.
template <class Unit>
void encodeSpacedTwoBlocks(const unsigned char* bytes, std::size_t count, Unit* out) {
  __m128i headFirst, headSecond, lastFirst, lastSecond;
  Sse2::pairsOfBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), headFirst,
                     headSecond);
  Sse2::pairsOfBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + count - 16)),
                     lastFirst, lastSecond);
  Sse2::storeSpaced(headFirst, out, false);
  Sse2::storeSpaced(headSecond, out + 24, count == 16);
  if (count == 16) {
    putUnit(out, 47, 0);
    return;
  }
  Unit* last = out + 3 * (count - 16);
  Sse2::storeSpaced(lastFirst, last, false);
  Sse2::storeSpaced(lastSecond, last + 24, true);
  putUnit(out, 3 * count - 1, 0);
}

// Up to kShortSpacedBytes bytes.
template <class Unit>
void encodeSpaced(const unsigned char* bytes, std::size_t count, Unit* out) {
  if (count < Sse2::kSpacedBytes) return kernels::encodeSpaced(bytes, count, out);
  encodeSpacedTwoBlocks(bytes, count, out);
}

}  // namespace sse2

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_SSE2_H
