// SPDX-License-Identifier: MIT
// The SSE4.1 primitives (with SSSE3's byte shuffle) of the loops in block_loops.h and text_loops.h:
// 16 bytes or 16 text units per step. Included by the SSE4.1 source and, as the loops' Tail of
// their short inputs, by the AVX2 ones: sources built with -msse4.1 or more, whose kernels run only
// where the CPU has SSE4.1 and SSSE3. Everything here has internal linkage.
#ifndef BYTECONV_KERNELS_SSE41_H
#define BYTECONV_KERNELS_SSE41_H

#include <immintrin.h>

#include "impl/generic/block_loops.h"
#include "impl/scalar/scalar.h"
#include "impl/x86/byte_lanes.h"
#include "impl/x86/spaced_decode.h"
#include "impl/x86/vector128.h"

namespace byteconv::kernels {

namespace {

struct Sse41 : Vector128, ByteLanes<Sse41, 128> {
  using Vector128::load;
  static constexpr const char* kName = "sse4.1";
  static constexpr std::size_t kEncodeBytes = 16;
  static constexpr std::size_t kSpacedBytes = 16;
  static constexpr std::size_t kDecodePairs = 16;
  static constexpr std::size_t kScanUnits = 32;
  // Blocks counted in 8-bit lanes before they are summed: a block adds at most 2 to a lane.
  static constexpr std::size_t kCountRounds = 127;
  using Tail = Scalar;

  // Loads 16 units as 16 characters; a wide unit above 0xFF becomes 0xFF, never a digit or zero.
  BYTECONV_LOAD_HELPER static __m128i load(const Wide* in) {
    const __m128i limit = _mm_set1_epi16(0xFF);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    return _mm_packus_epi16(_mm_min_epu16(low, limit), _mm_min_epu16(high, limit));
  }

  // The members' encoders (ByteLanes), beside those of a given digit table below.
  using ByteLanes<Sse41, 128>::encodeBlock;
  using ByteLanes<Sse41, 128>::encodeSpacedBlock;
  template <bool kStream = false, class Unit>
  static void encodeBlock(const unsigned char* bytes, Unit* out, __m128i table) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i high = highDigits(in, table);
    const __m128i low = lowDigits(in, table);
    store<kStream>(out, _mm_unpacklo_epi8(high, low));
    store<kStream>(out + 16, _mm_unpackhi_epi8(high, low));
  }

  // 16 bytes become 48 characters: "HL " for each byte. Each output vector picks its high and
  // low digits by shuffle (-1 picks nothing) and ORs in its spaces.
  template <class Unit>
  static void encodeSpacedBlock(const unsigned char* bytes, Unit* out, __m128i table) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i high = highDigits(in, table);
    const __m128i low = lowDigits(in, table);
    const __m128i h0 = _mm_setr_epi8(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5);
    const __m128i l0 = _mm_setr_epi8(-1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1);
    const __m128i s0 = _mm_setr_epi8(0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0);
    const __m128i h1 = _mm_setr_epi8(-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1);
    const __m128i l1 = _mm_setr_epi8(5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10);
    const __m128i s1 = _mm_setr_epi8(0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0);
    const __m128i h2 =
        _mm_setr_epi8(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1);
    const __m128i l2 =
        _mm_setr_epi8(-1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1);
    const __m128i s2 = _mm_setr_epi8(' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ');
    store(out, spaced(high, low, h0, l0, s0));
    store(out + 16, spaced(high, low, h1, l1, s1));
    store(out + 32, spaced(high, low, h2, l2, s2));
  }
  template <class Unit>
  static __m128i decodeValues(const Unit* digits) {
    return _mm_packus_epi16(pairsOf(load(digits)), pairsOf(load(digits + 16)));
  }

  static constexpr std::size_t kGroupBlocks = 8;
  // Spaced pairs and runs of digits in lines, by the shared 128-bit decoder's means.
  template <class Unit>
  static std::size_t spacedGroups(const Unit* text, std::size_t length, unsigned char* out) {
    return spacedGroups128(text, length, out);
  }
  template <class Unit>
  static std::uint64_t runDigits(const Unit* text) {
    return runDigits128(text);
  }
  template <class Unit>
  static void decodeRun(const Unit* text, std::size_t bytes, unsigned char* out) {
    decodeRun128(text, bytes, out);
  }
  static std::size_t digitsIn(__m128i counts) {
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    // Each 64-bit sum is below 2^16: its low 32 bits, which 32-bit targets extract too.
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::size_t>(_mm_extract_epi32(sums, 2));
  }
};

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_SSE41_H
