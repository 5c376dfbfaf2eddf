// SPDX-License-Identifier: MIT
// SSE2 encode and decode kernels: 16 bytes or 16 pairs per step, without SSSE3's byte shuffle. SSE2
// is part of every x86-64 CPU, so these run without asking the CPU and are inlined into the
// members, where they serve the short arrays and texts that most calls carry (digests, keys,
// identifiers): no feature query and no call through a table. Included only by sources built for
// the baseline instruction set of a target that has SSE2 (BYTECONV_SSE2_BASELINE); the 32-bit DLL
// must run on CPUs without it and never includes this file. Everything here has internal linkage,
// so no copy of it built for another instruction set can stand in for it.
#ifndef BYTECONV_KERNELS_SSE2_H
#define BYTECONV_KERNELS_SSE2_H

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "kernels/block_loops.h"
#include "kernels/scalar.h"
#include "kernels/vector128.h"

namespace byteconv::kernels {

namespace {

struct Sse2 : Vector128 {
  using Vector128::load;
  static constexpr const char* kName = "sse2";
  static constexpr std::size_t kEncodeBytes = 16;
  static constexpr std::size_t kSpacedBytes = 16;
  static constexpr std::size_t kDecodePairs = 16;
  static const Kernels& tail() { return scalarKernels(); }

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

  // Loads 16 units as 16 characters; a wide unit above 0xFF becomes 0xFF (x - (x -sat 0xFF) is
  // the unsigned minimum), never a digit or zero.
  BYTECONV_LOAD_HELPER static __m128i load(const Wide* in) {
    const __m128i limit = _mm_set1_epi16(0xFF);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    return _mm_packus_epi16(_mm_sub_epi16(low, _mm_subs_epu16(low, limit)),
                            _mm_sub_epi16(high, _mm_subs_epu16(high, limit)));
  }

  template <class Unit>
  static void encodeBlock(const unsigned char* bytes, Unit* out) {
    __m128i first, second;
    pairsOfBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), first, second);
    store(out, first);
    store(out + 16, second);
  }
  // 8 to 15 bytes: the digits of the first 8 and of the last 8, which overlap in the middle.
  template <class Unit>
  static void encodeHalves(const unsigned char* bytes, std::size_t count, Unit* out) {
    const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
    const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + count - 8));
    __m128i first, second;
    pairsOfBytes(_mm_unpacklo_epi64(head, last), first, second);
    store(out, first);
    store(out + 2 * count - 16, second);
    putUnit(out, 2 * count, 0);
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
  // 16 bytes become 48 units, "HL " for each byte.
  template <class Unit>
  static void encodeSpacedBlock(const unsigned char* bytes, Unit* out) {
    __m128i first, second;
    pairsOfBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), first, second);
    storeSpaced(first, out, false);
    storeSpaced(second, out + 24, true);
  }

  // Nibble values of digit characters, as in the other kernels; then each pair, high * 16 +
  // low, in the low byte of its 16-bit lane.
  static __m128i pairsOf(__m128i digits) {
    const __m128i masked = _mm_and_si128(digits, _mm_set1_epi8(0x4F));
    const __m128i nibbles = _mm_min_epu8(masked, _mm_sub_epi8(masked, _mm_set1_epi8(55)));
    const __m128i high = _mm_and_si128(_mm_slli_epi16(nibbles, 4), _mm_set1_epi16(0xF0));
    return _mm_or_si128(high, _mm_srli_epi16(nibbles, 8));
  }
  template <class Unit>
  static __m128i decodeValues(const Unit* digits) {
    return _mm_packus_epi16(pairsOf(load(digits)), pairsOf(load(digits + 16)));
  }
};

// The short-input entry points the members call directly, each covering every length up to its
// limit (shorter ones go to the scalar definition, longer ones to the block loop).
namespace sse2 {

// Arrays up to this many bytes are encoded, and up to this many pairs decoded, by the SSE2 path in
// the members; longer ones go to the fastest table the CPU has, whose wider blocks then pay for
// choosing it (measured: three 16-byte encode steps still beat the AVX2 table, two decode steps
// no longer do).
constexpr std::size_t kEncodeBytes = 48;
constexpr std::size_t kDecodePairs = 31;
// Spaced arrays up to this many bytes take the SSE2 path in the members: below two AVX2 blocks
// the AVX2 table would hand them to the SSE4.1 one, a second call through a table.
constexpr std::size_t kSpacedBytes = 31;

template <class Unit>
void encode(const unsigned char* bytes, std::size_t count, Unit* out) {
  if (count < 8) return kernels::encode(bytes, count, out);
  if (count < Sse2::kEncodeBytes) return Sse2::encodeHalves(bytes, count, out);
  encodeBlocks<Sse2>(bytes, count, out);
}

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

template <class Unit>
void encodeSpaced(const unsigned char* bytes, std::size_t count, Unit* out) {
  if (count < Sse2::kSpacedBytes) return kernels::encodeSpaced(bytes, count, out);
  if (count < 2 * Sse2::kSpacedBytes) return encodeSpacedTwoBlocks(bytes, count, out);
  encodeSpacedBlocks<Sse2>(bytes, count, out);
}

template <class Unit>
void decode(const Unit* digits, std::size_t pairs, unsigned char* out) {
  if (pairs < Sse2::kDecodePairs) return kernels::decode(digits, pairs, out);
  decodeBlocks<Sse2>(digits, pairs, out);
}

}  // namespace sse2

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_SSE2_H
