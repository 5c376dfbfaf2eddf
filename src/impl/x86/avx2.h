// SPDX-License-Identifier: MIT
// The AVX2 primitives of the loops in block_loops.h and text_loops.h: 32 bytes or 32 text units
// per step. Included only by sources built with -mavx2 (and more), whose kernels run only where
// the CPU and the operating system support AVX2; everything here has internal linkage.
#ifndef BYTECONV_KERNELS_AVX2_H
#define BYTECONV_KERNELS_AVX2_H

#include <immintrin.h>

#include "impl/generic/block_loops.h"
#include "impl/x86/byte_lanes.h"
#include "impl/x86/spaced_decode.h"
#include "impl/x86/sse41.h"

namespace byteconv::kernels {

namespace {

struct Avx2 : ByteLanes<Avx2, 256> {
  static constexpr const char* kName = "avx2";
  static constexpr bool kCountsBits = true;  // -mavx2 brings POPCNT
  static constexpr std::size_t kEncodeBytes = 32;
  static constexpr std::size_t kSpacedBytes = 32;
  static constexpr std::size_t kDecodePairs = 32;
  static constexpr std::size_t kScanUnits = 64;
  // Blocks counted in 8-bit lanes before they are summed: a block adds at most 2 to a lane.
  static constexpr std::size_t kCountRounds = 127;
  using Tail = Sse41;  // AVX2 CPUs all have SSE4.1

  // Streaming stores (kStream) need 32-byte aligned addresses and fence() before the kernel
  // returns.
  template <bool kStream = false>
  static void put(void* out, __m256i value) {
    if (kStream) {
      _mm256_stream_si256(static_cast<__m256i*>(out), value);
    } else {
      _mm256_storeu_si256(static_cast<__m256i*>(out), value);
    }
  }
  static void fence() { _mm_sfence(); }
  template <bool kStream = false>
  static void store(char* out, __m256i chars) {
    put<kStream>(out, chars);
  }
  template <bool kStream = false>
  static void store(Wide* out, __m256i chars) {
    const __m256i low = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(chars));
    const __m256i high = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(chars, 1));
    put<kStream>(out, low);
    put<kStream>(out + 16, high);
  }

  // Loads 32 units as 32 characters; a wide unit above 0xFF becomes 0xFF.
  BYTECONV_LOAD_HELPER static __m256i load(const char* in) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  }
  BYTECONV_LOAD_HELPER static __m256i load(const Wide* in) {
    const __m256i limit = _mm256_set1_epi16(0xFF);
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 16));
    const __m256i packed =
        _mm256_packus_epi16(_mm256_min_epu16(low, limit), _mm256_min_epu16(high, limit));
    return _mm256_permute4x64_epi64(packed, 0xD8);  // packing works per 128-bit lane
  }

  // The members' encoders (ByteLanes), beside those of a given digit table below.
  using ByteLanes<Avx2, 256>::encodeBlock;
  using ByteLanes<Avx2, 256>::encodeSpacedBlock;
  template <bool kStream = false, class Unit>
  static void encodeBlock(const unsigned char* bytes, Unit* out, __m256i table) {
    const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i high = highDigits(in, table);
    const __m256i low = lowDigits(in, table);
    const __m256i first = _mm256_unpacklo_epi8(high, low);   // bytes 0-7 | 16-23
    const __m256i second = _mm256_unpackhi_epi8(high, low);  // bytes 8-15 | 24-31
    store<kStream>(out, _mm256_permute2x128_si256(first, second, 0x20));
    store<kStream>(out + 32, _mm256_permute2x128_si256(first, second, 0x31));
  }

  // Each 128-bit lane turns its 16 bytes into 48 characters, as the SSE kernel does; the three
  // results [A0|B0] [A1|B1] [A2|B2] are then stored in the order A0 A1 A2 B0 B1 B2.
  template <class Unit>
  static void encodeSpacedBlock(const unsigned char* bytes, Unit* out, __m256i table) {
    const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i high = highDigits(in, table);
    const __m256i low = lowDigits(in, table);
    const __m256i r0 =
        spaced(high, low, L::pattern(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5),
               L::pattern(-1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1),
               L::pattern(0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0));
    const __m256i r1 =
        spaced(high, low, L::pattern(-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1),
               L::pattern(5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10),
               L::pattern(0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0));
    const __m256i r2 = spaced(
        high, low, L::pattern(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1),
        L::pattern(-1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1),
        L::pattern(' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' '));
    store(out, _mm256_permute2x128_si256(r0, r1, 0x20));
    store(out + 32, _mm256_permute2x128_si256(r2, r0, 0x30));
    store(out + 64, _mm256_permute2x128_si256(r1, r2, 0x31));
  }
  template <class Unit>
  static __m256i decodeValues(const Unit* digits) {
    const __m256i packed = _mm256_packus_epi16(pairsOf(load(digits)), pairsOf(load(digits + 32)));
    return _mm256_permute4x64_epi64(packed, 0xD8);
  }
  template <bool kStream = false>
  static void storeBytes(unsigned char* out, __m256i bytes) {
    put<kStream>(out, bytes);
  }

  static constexpr std::size_t kGroupBlocks = 4;
  // Spaced pairs, "AB CD ... ", 96 units at a time while the text keeps that layout: each lane
  // takes 48 of them as the 128-bit decoder does (spaced_decode.h), which takes the rest. Returns
  // the units taken, three for each byte written; each 96 are read before their bytes are
  // written.
  static std::size_t spacedGroups(const Wide* text, std::size_t length, unsigned char* out) {
    return spacedGroups128(text, length, out);
  }
  static std::size_t spacedGroups(const char* text, std::size_t length, unsigned char* out) {
    std::size_t at = 0;
    for (; at + 96 <= length; at += 96) {
      const __m256i first = groupLanes(text + at), second = groupLanes(text + at + 16),
                    third = groupLanes(text + at + 32);
      const std::uint32_t broken = (digitLanes(first) ^ bothLanes(kSpacedPairs[0])) |
                                   (digitLanes(second) ^ bothLanes(kSpacedPairs[1])) |
                                   (digitLanes(third) ^ bothLanes(kSpacedPairs[2]));
      if (broken != 0) break;
      const __m256i low = _mm256_or_si256(_mm256_shuffle_epi8(first, shuffleRow(0)),
                                          _mm256_shuffle_epi8(second, shuffleRow(1)));
      const __m256i high = _mm256_or_si256(_mm256_shuffle_epi8(second, shuffleRow(2)),
                                           _mm256_shuffle_epi8(third, shuffleRow(3)));
      storeBytes(out + at / 3, _mm256_packus_epi16(pairsOf(low), pairsOf(high)));
    }
    return at + spacedGroups128(text + at, length - at, out + at / 3);
  }
  // Runs of digits in lines (spaced_decode.h): the digit lanes of 64 scanned units, and the
  // `bytes` bytes, 8 to 32, of the digits that start a text, written after all are read.
  static std::uint64_t runDigits(const Wide* text) { return runDigits128(text); }
  static std::uint64_t runDigits(const char* text) {
    return digitLanes(load(text)) | std::uint64_t{digitLanes(load(text + 32))} << 32;
  }
  static void decodeRun(const Wide* text, std::size_t bytes, unsigned char* out) {
    decodeRun128(text, bytes, out);
  }
  // The first and the last 16 bytes, which overlap where there are fewer than 32.
  static void decodeRun(const char* text, std::size_t bytes, unsigned char* out) {
    if (bytes < 16) return decodeRun128(text, bytes, out);
    const __m256i first = pairsOf(load(text)), last = pairsOf(load(text + 2 * bytes - 32));
    const __m256i both = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, last), 0xD8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(both));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + bytes - 16),
                     _mm256_extracti128_si256(both, 1));
  }
  // 16 units of the first 48 and the 16 at the same place in the next 48.
  static __m256i groupLanes(const char* in) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 48));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
  }
  // The digit lanes of scanned text, which holds only digits (above '/') and white space.
  static std::uint32_t digitLanes(__m256i chars) {
    const __m256i digit = _mm256_cmpgt_epi8(chars, _mm256_set1_epi8('/'));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(digit));
  }
  static std::uint32_t bothLanes(unsigned lanes) { return lanes | lanes << 16; }
  static __m256i shuffleRow(unsigned row) {
    const auto* lanes = reinterpret_cast<const __m128i*>(kSpacedShuffles[row]);
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(lanes));
  }
  static std::size_t digitsIn(__m256i counts) {
    const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
    const __m128i halves =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    // Each 64-bit sum is below 2^16: its low 32 bits, which 32-bit targets extract too.
    return static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
           static_cast<std::size_t>(_mm_extract_epi32(halves, 2));
  }
};

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_AVX2_H
