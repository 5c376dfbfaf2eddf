// SPDX-License-Identifier: MIT
// The short-input paths of the members' load-time variants: arrays of up to 64 bytes encoded, and
// texts of up to kTextUnits units measured and validated by one search (with AVX2 of windows read
// from the text where they lie in its page, else of aligned blocks), then decoded as overlapping
// pieces. Each variant's source includes this file, built for its own instruction set: SSE2 alone
// (the x86-64 baseline), SSSE3 and SSE4.1, or AVX2, which the preprocessor's feature macros pick
// the operations for. Everything here has internal linkage, so no copy built for one instruction
// set can stand in for another.
#ifndef BYTECONV_KERNELS_SHORT_TEXTS_H
#define BYTECONV_KERNELS_SHORT_TEXTS_H

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "impl/generic/block_loops.h"
#include "impl/kernels.h"
#include "impl/scalar/scalar.h"

namespace byteconv::kernels {

namespace {

namespace short_texts {

// The longest array the short encode takes, and the longest text the short scan takes, in units:
// four windows of 32 units with AVX2 (window32() below), two without.
constexpr std::size_t kEncodeBytes = 64;
#if defined(__AVX2__)
constexpr std::size_t kTextUnits = 128;
#else
constexpr std::size_t kTextUnits = 64;
#endif
// What hexLength() returns for a text it leaves to the block loops.
constexpr std::size_t kLongText = ~std::size_t{0};

// The constants of the short paths, each as 32 bytes. g++ builds a vector of one repeated byte from
// a general register, three instructions, and then cannot fold it into the instruction that uses
// it; read through a pointer it cannot follow (constants()), each becomes a memory operand of that
// instruction, for one lea per call.
using Bytes32 = std::array<std::uint8_t, 32>;
constexpr Bytes32 repeated(std::uint8_t byte) {
  Bytes32 bytes{};
  for (auto& each : bytes)
    each = byte;
  return bytes;
}
// The 16 bytes `lane` in both halves.
constexpr Bytes32 inBothLanes(const char (&lane)[17]) {
  Bytes32 bytes{};
  for (std::size_t at = 0; at < 32; ++at)
    bytes[at] = static_cast<std::uint8_t>(lane[at % 16]);
  return bytes;
}
struct alignas(32) Constants {
  Bytes32 nibbleMask = repeated(0x0F);
  Bytes32 digits = inBothLanes("0123456789ABCDEF");
  Bytes32 lowerDigits = inBothLanes("0123456789abcdef");
  // Two entries, one for a character's high and one for its low nibble, whose sum reaches 0x80
  // only for a character that is no hex digit. A high nibble of 3 ('0' to '9') adds 0x40, which
  // the low nibbles 10 to 15 bring to 0x80; one of 4 or 6 (letters) adds 0x41, which all but the
  // low nibbles 1 to 6 bring to 0x80 or more; any other adds 0x80. A character from 0x80 up indexes
  // no entry of the low table, and its high entry is 0x80.
  Bytes32 highSigns =
      inBothLanes("\x80\x80\x80\x40\x41\x80\x41\x80\x80\x80\x80\x80\x80\x80\x80\x80");
  Bytes32 lowSigns = inBothLanes("\x3F\0\0\0\0\0\0\x3F\x3F\x3F\x40\x40\x40\x40\x40\x40");
  // Nibble values: a digit and 0x4F keeps '0' to '9' as 0 to 9 and makes 'a' to 'f' 'A' to 'F',
  // which 55 less makes 10 to 15; the unsigned minimum of the two is the value.
  Bytes32 caseMask = repeated(0x4F);
  Bytes32 letterBias = repeated(55);
  Bytes32 pairWeights = inBothLanes("\x10\1\x10\1\x10\1\x10\1\x10\1\x10\1\x10\1\x10\1");
  // For SSE2 alone: the digits of nibbles without a shuffle, the test for digits without one, the
  // high nibbles of pairs without SSSE3's multiply-add.
  Bytes32 nine = repeated(9);
  Bytes32 letterGap = repeated('A' - '0' - 10);
  Bytes32 lowerLetterGap = repeated('a' - '0' - 10);
  Bytes32 zeroDigit = repeated('0');
  Bytes32 caseBit = repeated(0x20);
  Bytes32 letterA = repeated('a');
  Bytes32 five = repeated(5);
  Bytes32 highOfPair = inBothLanes("\xF0\0\xF0\0\xF0\0\xF0\0\xF0\0\xF0\0\xF0\0\xF0\0");
};
constexpr Constants kConstants{};

template <class Object>
BYTECONV_LOAD_HELPER const Object& unfollowed(const Object& object) {
  const Object* pointer = &object;
  __asm__("" : "+r"(pointer));
  return *pointer;
}
BYTECONV_LOAD_HELPER const Constants& constants() {
  return unfollowed(kConstants);
}
BYTECONV_LOAD_HELPER __m128i vector128(const Bytes32& bytes) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}
#if defined(__AVX2__)
BYTECONV_LOAD_HELPER __m256i vector256(const Bytes32& bytes) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes.data()));
}
#endif

// The digits of nibbles, uppercase unless kLower.
template <bool kLower>
BYTECONV_LOAD_HELPER const Bytes32& digitTable(const Constants& c) {
  return kLower ? c.lowerDigits : c.digits;
}

// The digit characters of 16 nibbles.
template <bool kLower>
inline __m128i digitsOf(__m128i nibbles) {
  const Constants& c = constants();
#if defined(__SSSE3__)
  return _mm_shuffle_epi8(vector128(digitTable<kLower>(c)), nibbles);
#else
  const __m128i gap = vector128(kLower ? c.lowerLetterGap : c.letterGap);
  const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(nibbles, vector128(c.nine)), gap);
  return _mm_add_epi8(_mm_add_epi8(nibbles, vector128(c.zeroDigit)), letters);
#endif
}

// The 32 digits of the 16 bytes in `bytes`, as two vectors of 16 characters in text order.
template <bool kLower>
inline void digitsOfBytes(__m128i bytes, __m128i& first, __m128i& second) {
  const __m128i mask = vector128(constants().nibbleMask);
  const __m128i high = digitsOf<kLower>(_mm_and_si128(_mm_srli_epi16(bytes, 4), mask));
  const __m128i low = digitsOf<kLower>(_mm_and_si128(bytes, mask));
  first = _mm_unpacklo_epi8(high, low);
  second = _mm_unpackhi_epi8(high, low);
}

// 16 characters, or the low 8, stored as units of the text's width.
inline void store16(char* out, __m128i chars) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chars);
}
inline void store16(Wide* out, __m128i chars) {
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(chars, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(chars, zero));
}
inline void store8(char* out, __m128i chars) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), chars);
}
inline void store8(Wide* out, __m128i chars) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(chars, _mm_setzero_si128()));
}

inline __m128i load4(const unsigned char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return _mm_cvtsi32_si128(static_cast<int>(word));
}
inline __m128i load8(const unsigned char* bytes) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
}

#if defined(__AVX2__)
// 32 characters stored as units of the text's width.
inline void store32(char* out, __m256i chars) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chars);
}
inline void store32(Wide* out, __m256i chars) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_cvtepu8_epi16(_mm256_castsi256_si128(chars)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16),
                      _mm256_cvtepu8_epi16(_mm256_extracti128_si256(chars, 1)));
}
// The 64 digits of the 32 bytes in `bytes`: those of its first 16 bytes in `first`, of its last
// 16 in `second`. Quarters in the order 0 2 1 3 let the unpacks, which work within lanes, give
// each half's digits in text order: one lane crossing, before the work.
template <bool kLower>
inline void digitsOfHalves(__m256i bytes, __m256i& first, __m256i& second) {
  const Constants& c = constants();
  const __m256i spread = _mm256_permute4x64_epi64(bytes, 0xD8);
  const __m256i table = vector256(digitTable<kLower>(c));
  const __m256i high = _mm256_shuffle_epi8(
      table, _mm256_and_si256(_mm256_srli_epi16(spread, 4), vector256(c.nibbleMask)));
  const __m256i low = _mm256_shuffle_epi8(table, _mm256_and_si256(spread, vector256(c.nibbleMask)));
  first = _mm256_unpacklo_epi8(high, low);
  second = _mm256_unpackhi_epi8(high, low);
}
#if defined(__AVX512VBMI__)
inline void store64(char* out, __m512i chars) {
  _mm512_storeu_si512(out, chars);
}
inline void store64(Wide* out, __m512i chars) {
  _mm512_storeu_si512(out, _mm512_cvtepu8_epi16(_mm512_castsi512_si256(chars)));
  _mm512_storeu_si512(out + 32, _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(chars, 1)));
}
// The digits of 33 to 64 bytes, with AVX-512 (VBMI): those of the first 32 and of the last 32,
// from one register. A byte permute reads six bits of each index, so the 16 digits in each of its
// four lanes serve a nibble whatever the two bits above it hold; quadwords in the order 0 4 1 5 2 6
// 3 7 let the unpacks, which work within 128-bit lanes, give each half's digits in text order.
template <bool kLower, class Unit>
BYTECONV_LOAD_HELPER void encode33To64(const unsigned char* bytes, std::size_t count, Unit* out) {
  const __m512i table = _mm512_broadcast_i32x4(vector128(digitTable<kLower>(constants())));
  const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + count - 32));
  const __m512i spread =
      _mm512_permutexvar_epi64(_mm512_set_epi64(7, 3, 6, 2, 5, 1, 4, 0),
                               _mm512_inserti64x4(_mm512_castsi256_si512(head), last, 1));
  const __m512i high = _mm512_permutexvar_epi8(_mm512_srli_epi16(spread, 4), table);
  const __m512i low = _mm512_permutexvar_epi8(spread, table);
  store64(out, _mm512_unpacklo_epi8(high, low));
  store64(out + 2 * count - 64, _mm512_unpackhi_epi8(high, low));
}
#else
// The digits of 33 to 64 bytes: those of the first 32 and of the last 32.
template <bool kLower, class Unit>
BYTECONV_LOAD_HELPER void encode33To64(const unsigned char* bytes, std::size_t count, Unit* out) {
  __m256i first, second, lastFirst, lastSecond;
  digitsOfHalves<kLower>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)), first,
                         second);
  digitsOfHalves<kLower>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + count - 32)),
                         lastFirst, lastSecond);
  store32(out, first);
  store32(out + 32, second);
  store32(out + 2 * count - 64, lastFirst);
  store32(out + 2 * count - 32, lastSecond);
}
#endif
// The digits of 17 to 32 bytes: those of the first 16 and of the last 16, as one vector.
template <bool kLower, class Unit>
BYTECONV_LOAD_HELPER void encode17To32(const unsigned char* bytes, std::size_t count, Unit* out) {
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + count - 16));
  __m256i first, second;
  digitsOfHalves<kLower>(_mm256_inserti128_si256(_mm256_castsi128_si256(head), last, 1), first,
                         second);
  store32(out, first);
  store32(out + 2 * count - 32, second);
}
#endif

// Counts from this one on are encoded from pieces of 16 bytes or more. With AVX2 each piece of the
// longer paths spans 16 bytes of the first and of the last part, which meet without overlap at
// 32 and 64 bytes: 16 bytes are the first and the last 8.
#if defined(__AVX2__)
constexpr std::size_t kLongPiecesFrom = 17;
#else
constexpr std::size_t kLongPiecesFrom = 16;
#endif

// The digits of kLongPiecesFrom to kEncodeBytes bytes.
template <bool kLower, class Unit>
BYTECONV_LOAD_HELPER void encodeLongPieces(const unsigned char* bytes, std::size_t count,
                                           Unit* out) {
#if defined(__AVX2__)
  if (count > 32) return encode33To64<kLower>(bytes, count, out);
  encode17To32<kLower>(bytes, count, out);
#else
  __m128i first, second;
  for (std::size_t at = 0; at + 16 < count; at += 16) {
    digitsOfBytes<kLower>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), first,
                          second);
    store16(out + 2 * at, first);
    store16(out + 2 * at + 16, second);
  }
  digitsOfBytes<kLower>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + count - 16)),
                        first, second);
  store16(out + 2 * count - 32, first);
  store16(out + 2 * count - 16, second);
#endif
}

// Writes the 2 * count digits of `bytes`, uppercase unless kLower, for a count up to
// kEncodeBytes; nothing after them. From 4 bytes on, the first and the last part of the array are
// converted as overlapping pieces, which write the same units where they meet.
template <bool kLower, class Unit>
BYTECONV_LOAD_HELPER void encodePairs(const unsigned char* bytes, std::size_t count, Unit* out) {
  __m128i first, second;
  if (count >= kLongPiecesFrom) {
    encodeLongPieces<kLower>(bytes, count, out);
  } else if (count >= 8) {
    digitsOfBytes<kLower>(_mm_unpacklo_epi64(load8(bytes), load8(bytes + count - 8)), first,
                          second);
    store16(out, first);
    store16(out + 2 * count - 16, second);
  } else if (count >= 4) {
    digitsOfBytes<kLower>(_mm_unpacklo_epi32(load4(bytes), load4(bytes + count - 4)), first,
                          second);
    store8(out, first);
    store8(out + 2 * count - 8, _mm_srli_si128(first, 8));
  } else {
    const HexPairTable& pairs = kLower ? kLowerHexPairOf : kHexPairOf;
    for (std::size_t i = 0; i < count; ++i) {
      putUnit(out, 2 * i, static_cast<unsigned char>(pairs[bytes[i]][0]));
      putUnit(out, 2 * i + 1, static_cast<unsigned char>(pairs[bytes[i]][1]));
    }
  }
}

// The members' encode: uppercase digits and a terminator, 2 * count + 1 units.
template <class Unit>
BYTECONV_LOAD_HELPER void encode(const unsigned char* bytes, std::size_t count, Unit* out) {
  encodePairs<false>(bytes, count, out);
  putUnit(out, 2 * count, 0);
}

// The C interface's encode: exactly the 2 * count digits, in either case.
template <class Unit>
BYTECONV_LOAD_HELPER void encodeDigits(const unsigned char* bytes, std::size_t count, Unit* out,
                                       bool lower) {
  if (lower) return encodePairs<true>(bytes, count, out);
  encodePairs<false>(bytes, count, out);
}

// 16 or 8 units as characters, by saturating packs: a wide unit above 0xFF becomes
// 0xFF and one from 0x8000 up becomes 0, neither of them a digit. Only the digits are read from
// these characters; hexLength() reads a terminator from the text itself.
BYTECONV_LOAD_HELPER __m128i chars16(const char* text) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
}
BYTECONV_LOAD_HELPER __m128i chars16(const Wide* text) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 8));
  return _mm_packus_epi16(low, high);
}
inline __m128i chars8(const char* text) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text));
}
inline __m128i chars8(const Wide* text) {
  const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  return _mm_packus_epi16(units, units);
}

// The code of the unit `at` units into `text`, as scalar.h's codeOf(unitAt()) gives it: read as
// bytes, since a wide text may sit at an odd address. Written here so that no copy of those inline
// templates built for this instruction set is left for the linker to pick.
template <class Unit>
unsigned unitCode(const Unit* text, std::size_t at) {
  Unit unit;
  std::memcpy(&unit, text + at, sizeof unit);
  return static_cast<std::make_unsigned_t<Unit>>(unit);
}

#if defined(__SSSE3__)
// The sign bit set in the lanes that hold no hex digit (Constants::highSigns).
inline __m128i notDigitSigns(__m128i chars) {
  const Constants& c = constants();
  const __m128i high = _mm_and_si128(_mm_srli_epi16(chars, 4), vector128(c.nibbleMask));
  return _mm_add_epi8(_mm_shuffle_epi8(vector128(c.highSigns), high),
                      _mm_shuffle_epi8(vector128(c.lowSigns), chars));
}
#else
// Zero in the lanes that hold no hex digit, nonzero in the others: a digit is at most 9 above
// '0', a letter with bit 5 set (lowercased) at most 5 above 'a'.
inline __m128i digitLanes(__m128i chars) {
  const Constants& c = constants();
  const __m128i decimal = _mm_sub_epi8(chars, vector128(c.zeroDigit));
  const __m128i letter =
      _mm_sub_epi8(_mm_or_si128(chars, vector128(c.caseBit)), vector128(c.letterA));
  const __m128i distance = _mm_min_epu8(_mm_subs_epu8(decimal, vector128(c.nine)),
                                        _mm_subs_epu8(letter, vector128(c.five)));
  return _mm_cmpeq_epi8(distance, _mm_setzero_si128());
}
#endif

// 32 units as characters, in one 256-bit vector with AVX2, else in two 128-bit ones; the 16
// bytes of their pairs.
#if defined(__AVX2__)
using Window = __m256i;
BYTECONV_LOAD_HELPER Window window32(const char* text) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
}
BYTECONV_LOAD_HELPER Window window32(const Wide* text) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 16));
  const __m256i packed = _mm256_packus_epi16(low, high);
  return _mm256_permute4x64_epi64(packed, 0xD8);  // packing works per 128-bit lane
}
inline Window notDigitSigns(Window chars) {
  const Constants& c = constants();
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(chars, 4), vector256(c.nibbleMask));
  return _mm256_add_epi8(_mm256_shuffle_epi8(vector256(c.highSigns), high),
                         _mm256_shuffle_epi8(vector256(c.lowSigns), chars));
}
// Each pair of the 32 digit characters, high * 16 + low, in the low byte of its 16-bit lane.
inline __m256i pairsOf(Window digits) {
  const Constants& c = constants();
  const __m256i masked = _mm256_and_si256(digits, vector256(c.caseMask));
  const __m256i nibbles = _mm256_min_epu8(masked, _mm256_sub_epi8(masked, vector256(c.letterBias)));
  return _mm256_maddubs_epi16(nibbles, vector256(c.pairWeights));
}
// The 32 bytes of the pairs of two windows, in text order (packing works per 128-bit lane).
inline __m256i bytesOf(__m256i firstPairs, __m256i secondPairs) {
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(firstPairs, secondPairs), 0xD8);
}
#else
struct Window {
  __m128i first, second;
};
template <class Unit>
BYTECONV_LOAD_HELPER Window window32(const Unit* text) {
  return {chars16(text), chars16(text + 16)};
}
#endif

// What hexLength() returns for a text whose first unit that is not a digit is not its terminator.
constexpr std::size_t kNotHexText = kLongText - 1;

// Bit i set when unit i of the aligned block of kBlockUnits units is not a digit, from one read
// of the block: a terminator, like any other unit that is not a digit, sets its bit.
#if defined(__AVX2__)
constexpr std::size_t kBlockUnits = 32;
template <class Unit>
BYTECONV_READS_WHOLE_BLOCKS std::uint64_t notDigitBits(const Unit* block) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(notDigitSigns(window32(block))));
}
#else
constexpr std::size_t kBlockUnits = 16;
template <class Unit>
BYTECONV_READS_WHOLE_BLOCKS std::uint64_t notDigitBits(const Unit* block) {
#if defined(__SSSE3__)
  const __m128i others = notDigitSigns(chars16(block));
#else
  const __m128i others = _mm_cmpeq_epi8(digitLanes(chars16(block)), _mm_setzero_si128());
#endif
  return static_cast<std::uint32_t>(_mm_movemask_epi8(others));
}
#endif

// hexLength() is inlined into the members, which saves its call, unless the build checks accesses:
// the checking compilers would instrument its reads where it is inlined.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BYTECONV_SCAN_INLINE
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BYTECONV_SCAN_INLINE
#endif
#endif
#if !defined(BYTECONV_SCAN_INLINE)
#define BYTECONV_SCAN_INLINE BYTECONV_LOAD_HELPER
#endif

// hexLength() of a text aligned to its units, by a search of aligned blocks up to the one that
// holds its first unit that is not a digit, or unit kTextUnits: never a block that the text does
// not reach, so never a page it does not touch.
template <class Unit>
BYTECONV_READS_WHOLE_BLOCKS BYTECONV_SCAN_INLINE std::size_t hexLengthByBlocks(const Unit* text) {
  constexpr std::size_t kBlockBytes = kBlockUnits * sizeof(Unit);
  // The block that holds unit kTextUnits, wherever the text starts in its first block.
  constexpr std::size_t kLastBlock = kTextUnits / kBlockUnits;
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  const std::size_t skip = address % kBlockBytes / sizeof(Unit);
  const auto first = reinterpret_cast<const Unit*>(address - skip * sizeof(Unit));
  // The units of the first block before the text are masked out rather than shifted away, and
  // the block is kept in a register through the search: every block's way out of it is then the
  // same jump to the same count.
  std::uint64_t stops = notDigitBits(first) & (~std::uint64_t{0} << skip);
  const Unit* block = first;
#pragma GCC unroll 8
  for (std::size_t seen = 1; stops == 0; ++seen) {
    if (seen > kLastBlock) return kLongText;
    block += kBlockUnits;
    __asm__("" : "+r"(block));
    stops = notDigitBits(block);
  }
  const std::size_t at =
      static_cast<std::size_t>(block - text) + static_cast<unsigned>(__builtin_ctzll(stops));
  return unitCode(text, at) == 0 ? at : kNotHexText;
}

#if defined(__AVX2__)
// Bit i set when unit i of the 64 from `text` is not a digit, from two unaligned windows.
template <class Unit>
BYTECONV_READS_WHOLE_BLOCKS BYTECONV_LOAD_HELPER std::uint64_t notDigitBits64(const Unit* text) {
  return notDigitBits(text) | notDigitBits(text + 32) << 32;
}
// Whether the 64 units from `text` lie in its page (of 4 KiB at least).
template <class Unit>
bool windowsInPage(const Unit* text) {
  constexpr std::uintptr_t kPage = 4096;
  return reinterpret_cast<std::uintptr_t>(text) % kPage <= kPage - 64 * sizeof(Unit);
}
// What hexLengthByWindows() returns when the text's last windows would leave its page.
constexpr std::size_t kWindowsLeavePage = kLongText - 2;
// hexLength() of an aligned text whose first 64 units lie in its page, from windows read from
// the text itself, the last 64 of kTextUnits only when the first 64 are digits. Texts of 64 and
// of 128 digits, the sizes of digests and keys, end right after their windows: one unit tells it.
template <class Unit>
BYTECONV_READS_WHOLE_BLOCKS BYTECONV_SCAN_INLINE std::size_t hexLengthByWindows(const Unit* text) {
  static_assert(kTextUnits == 128, "two pairs of windows");
  std::size_t at;
  const std::uint64_t head = notDigitBits64(text);
  if (head != 0) {
    at = static_cast<unsigned>(__builtin_ctzll(head));
  } else if (unitCode(text, 64) == 0) {
    return 64;
  } else {
    if (!windowsInPage(text + 64)) return kWindowsLeavePage;
    const std::uint64_t tail = notDigitBits64(text + 64);
    if (tail == 0) return unitCode(text, 128) == 0 ? 128 : kLongText;
    at = 64 + static_cast<unsigned>(__builtin_ctzll(tail));
  }
  return unitCode(text, at) == 0 ? at : kNotHexText;
}
#endif

// The length of `text` when all its units before the terminator are digits and the terminator
// lies within its first kTextUnits + 1 units; kNotHexText when a unit before the terminator is no
// digit; else kLongText (also for a wide text that is not aligned to its units). One pass: the
// first unit that is not a digit is the terminator or the proof that the text is no hex string.
// Reads past the terminator stay in the text's last page; they fall outside the text's object,
// and the variant chosen under valgrind's access-checking tools never calls this.
template <class Unit>
BYTECONV_READS_WHOLE_BLOCKS BYTECONV_SCAN_INLINE std::size_t hexLength(const Unit* text) {
  if (reinterpret_cast<std::uintptr_t>(text) % sizeof(Unit) != 0) return kLongText;
#if defined(__AVX2__)
  if (__builtin_expect(windowsInPage(text), true)) {
    const std::size_t length = hexLengthByWindows(text);
    if (__builtin_expect(length != kWindowsLeavePage, true)) return length;
  }
#endif
  return hexLengthByBlocks(text);
}

// Bit i set when character i of the 16 is not a hex digit.
inline unsigned notDigitBits16(__m128i chars) {
#if defined(__SSSE3__)
  return static_cast<unsigned>(_mm_movemask_epi8(notDigitSigns(chars)));
#else
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(digitLanes(chars), _mm_setzero_si128())));
#endif
}

// The units the windows of findNotDigit() span: 32 with AVX2, else 16.
#if defined(__AVX2__)
constexpr std::size_t kWindowUnits = 32;
template <class Unit>
BYTECONV_LOAD_HELPER std::uint64_t notDigitBitsOfWindow(const Unit* text) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(notDigitSigns(window32(text))));
}
#else
constexpr std::size_t kWindowUnits = 16;
template <class Unit>
BYTECONV_LOAD_HELPER std::uint64_t notDigitBitsOfWindow(const Unit* text) {
  return notDigitBits16(chars16(text));
}
#endif

// The index of the first unit of text[0, length) that is no hex digit, or `length`, for a
// length of at most kTextUnits. Every read lies inside the text: its first and last parts are
// read as windows that overlap where they meet, and the units of the last window that an earlier
// one has read are shifted out.
template <class Unit>
BYTECONV_LOAD_HELPER std::size_t findNotDigit(const Unit* text, std::size_t length) {
  if (length >= kWindowUnits) {
    std::size_t at = 0;
    for (; at + kWindowUnits < length; at += kWindowUnits) {
      const std::uint64_t stops = notDigitBitsOfWindow(text + at);
      if (stops != 0) return at + static_cast<unsigned>(__builtin_ctzll(stops));
    }
    const std::uint64_t rest =
        notDigitBitsOfWindow(text + length - kWindowUnits) >> (at + kWindowUnits - length);
    return rest == 0 ? length : at + static_cast<unsigned>(__builtin_ctzll(rest));
  }
#if defined(__AVX2__)
  if (length >= 16) {
    const unsigned head = notDigitBits16(chars16(text));
    if (head != 0) return static_cast<unsigned>(__builtin_ctz(head));
    const unsigned rest = notDigitBits16(chars16(text + length - 16)) >> (32 - length);
    return rest == 0 ? length : 16 + static_cast<unsigned>(__builtin_ctz(rest));
  }
#endif
  if (length >= 8) {
    const unsigned both =
        notDigitBits16(_mm_unpacklo_epi64(chars8(text), chars8(text + length - 8)));
    if ((both & 0xFF) != 0) return static_cast<unsigned>(__builtin_ctz(both));
    const unsigned rest = both >> 8 >> (16 - length);
    return rest == 0 ? length : 8 + static_cast<unsigned>(__builtin_ctz(rest));
  }
  std::size_t at = 0;
  for (; at < length; ++at) {
    const unsigned code = unitCode(text, at);
    if (code > 0xFF || kNibbleOfCode[code] == kNotHexDigit) break;
  }
  return at;
}

// Each pair of 16 digit characters, high * 16 + low, in the low byte of its 16-bit lane.
inline __m128i pairsOf(__m128i digits) {
  const Constants& c = constants();
  const __m128i masked = _mm_and_si128(digits, vector128(c.caseMask));
  const __m128i nibbles = _mm_min_epu8(masked, _mm_sub_epi8(masked, vector128(c.letterBias)));
#if defined(__SSSE3__)
  return _mm_maddubs_epi16(nibbles, vector128(c.pairWeights));
#else
  const __m128i high = _mm_and_si128(_mm_slli_epi16(nibbles, 4), vector128(c.highOfPair));
  return _mm_or_si128(high, _mm_srli_epi16(nibbles, 8));
#endif
}
inline __m128i bytesOf(__m128i first, __m128i second) {
  return _mm_packus_epi16(pairsOf(first), pairsOf(second));
}
#if !defined(__AVX2__)
inline __m128i bytesOf(Window digits) {
  return bytesOf(digits.first, digits.second);
}
#endif
inline void store4(unsigned char* out, __m128i bytes) {
  const auto word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
  std::memcpy(out, &word, sizeof word);
}

// Decodes kLongPiecesFrom to kTextUnits / 2 pairs of validated digits.
template <class Unit>
BYTECONV_LOAD_HELPER void decodeLongPieces(const Unit* digits, std::size_t pairs,
                                           unsigned char* out) {
#if defined(__AVX2__)
  // Every window is read before anything is stored: the first 64 and the last 64 digits, or the
  // first 32 and the last 32. More than 32 pairs come only here: kTextUnits is 128 with AVX2.
  if (pairs > 32) {
    const __m256i head = bytesOf(pairsOf(window32(digits)), pairsOf(window32(digits + 32)));
    const __m256i last = bytesOf(pairsOf(window32(digits + 2 * pairs - 64)),
                                 pairsOf(window32(digits + 2 * pairs - 32)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), head);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + pairs - 32), last);
    return;
  }
  const __m256i both =
      bytesOf(pairsOf(window32(digits)), pairsOf(window32(digits + 2 * pairs - 32)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(both));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + pairs - 16), _mm256_extracti128_si256(both, 1));
#else
  // Each window's bytes land no further than the digits it has read; the last one, which may
  // overlap the window before it, is read before anything is stored.
  const std::size_t last = pairs - 16;
  const __m128i lastBytes = bytesOf(window32(digits + 2 * last));
  for (std::size_t at = 0; at < last; at += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), bytesOf(window32(digits + 2 * at)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + last), lastBytes);
#endif
}

// Decodes 8 to 16 pairs of validated digits.
template <class Unit>
BYTECONV_LOAD_HELPER void decode8To16(const Unit* digits, std::size_t pairs, unsigned char* out) {
  const __m128i both = bytesOf(chars16(digits), chars16(digits + 2 * pairs - 16));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), both);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + pairs - 8), _mm_srli_si128(both, 8));
}

// Decodes `pairs` pairs (up to kTextUnits / 2) of validated digits into `out`, as overlapping
// pieces: the output may be the text's own memory, or start before it.
template <class Unit>
BYTECONV_LOAD_HELPER void decode(const Unit* digits, std::size_t pairs, unsigned char* out) {
  if (pairs >= kLongPiecesFrom) {
    decodeLongPieces(digits, pairs, out);
#if defined(__AVX2__)
  } else if (pairs == 16) {
    // Tested apart, the count that the pieces fill exactly: the path a processor predicts for a
    // run of such texts then reads their digits without waiting for the search to count them.
    decode8To16(digits, 16, out);
#endif
  } else if (pairs >= 8) {
    decode8To16(digits, pairs, out);
  } else if (pairs >= 4) {
    const __m128i both = bytesOf(_mm_unpacklo_epi64(chars8(digits), chars8(digits + 2 * pairs - 8)),
                                 _mm_setzero_si128());
    store4(out, both);
    store4(out + pairs - 4, _mm_srli_si128(both, 4));
  } else {
    for (std::size_t i = 0; i < pairs; ++i) {
      const unsigned high = kNibbleOfCode[unitCode(digits, 2 * i)];
      const unsigned low = kNibbleOfCode[unitCode(digits, 2 * i + 1)];
      out[i] = static_cast<unsigned char>(high << 4 | low);
    }
  }
}

}  // namespace short_texts

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_SHORT_TEXTS_H
