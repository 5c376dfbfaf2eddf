// SPDX-License-Identifier: MIT
// The members' AVX-512 variant (variants.h): texts of up to 128 units found, validated and
// decoded in two 512-bit registers, their bytes written by one masked store; arrays of up to 64
// bytes through the short paths of short_texts.h, 33 to 64 bytes as one 512-bit piece; AVX2's
// encoders and the AVX-512 table's scan and decode for longer inputs. Built for the extensions the
// registry lists for AVX-512 (dispatch/registry.h), and resolved to only on a CPU that has them
// all and whose system saves the ZMM state.
#if defined(__GNUC__) && !defined(__clang__)
// g++ 12's AVX-512 intrinsics start many results from an "undefined" register, which it then
// warns of where they are inlined.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "dispatch/registry.h"
#include "impl/generic/variant_members.h"
#include "impl/x86/avx512_members.h"
#include "impl/x86/non_digits_avx512.h"
#include "impl/x86/short_paths.h"

BYTECONV_COMPILED_FOR(avx512);

#if defined(BYTECONV_BASELINE_VARIANTS)

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

// The way every short input goes, laid out as the straight line (until the end of this file).
#define BYTECONV_LIKELY(condition) __builtin_expect(static_cast<bool>(condition), true)
#define BYTECONV_RARELY(condition) __builtin_expect(static_cast<bool>(condition), false)

namespace byteconv::kernels {

namespace {

namespace short_texts512 {

using Bytes64 = std::array<std::uint8_t, 64>;

// The nibble of each code from `first` to first + 63, 0x80 for a code that is no hex digit.
constexpr Bytes64 nibblesOfCodes(unsigned first) {
  Bytes64 table{};
  for (unsigned at = 0; at < 64; ++at) {
    const unsigned code = first + at;
    table[at] = code >= '0' && code <= '9'   ? static_cast<std::uint8_t>(code - '0')
                : code >= 'A' && code <= 'F' ? static_cast<std::uint8_t>(code - 'A' + 10)
                : code >= 'a' && code <= 'f' ? static_cast<std::uint8_t>(code - 'a' + 10)
                                             : std::uint8_t{0x80};
  }
  return table;
}
constexpr Bytes64 progression(unsigned start, unsigned step) {
  Bytes64 table{};
  for (unsigned at = 0; at < 64; ++at)
    table[at] = static_cast<std::uint8_t>(start + step * at);
  return table;
}
constexpr Bytes64 pairWeights() {
  Bytes64 table{};
  for (std::size_t at = 0; at < 64; ++at)
    table[at] = at % 2 == 0 ? 0x10 : 1;
  return table;
}
// The eight quadwords `order` as the index of a quadword permute.
constexpr Bytes64 quadwords(const std::array<std::uint8_t, 8>& order) {
  Bytes64 table{};
  for (std::size_t at = 0; at < 8; ++at)
    table[8 * at] = order[at];
  return table;
}

struct alignas(64) Tables {
  Bytes64 nibblesLow = nibblesOfCodes(0), nibblesHigh = nibblesOfCodes(64);
  Bytes64 ascending = progression(0, 1);
  Bytes64 evenBytes = progression(0, 2);
  Bytes64 weights = pairWeights();
  // Saturating packs of two registers of wide units interleave their 128-bit lanes.
  Bytes64 packedInOrder = quadwords({0, 2, 4, 6, 1, 3, 5, 7});
};
constexpr Tables kTables{};

// Read through a pointer the compiler cannot follow, each table is a memory operand of its
// instruction (short_texts.h says why).
BYTECONV_LOAD_HELPER const Tables& tables() {
  return short_texts::unfollowed(kTables);
}
BYTECONV_LOAD_HELPER __m512i vector(const Bytes64& bytes) {
  return _mm512_load_si512(bytes.data());
}

// The first `count` bits set, for a count up to 64 (BZHI leaves every bit for 64).
inline std::uint64_t firstBits(std::size_t count) {
  return _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(count));
}

// A masked store writes only the lanes it keeps, but a window of 64 bytes that runs into the next
// page costs some CPUs for the lanes there, even left out: this AMD one takes several times as long
// when that page is writable, and hundreds of cycles when it may not be written (read-only, or
// still the shared page of zeros a fresh mapping starts as). Near a page's end the window moves
// back to end with the last byte written, the bytes with it: it then lies in the page of the
// first byte (or runs on only where the bytes themselves do).
constexpr std::size_t kPageBytes = 4096, kWindowBytes = 64;
inline bool windowInPage(const void* at) {
  return reinterpret_cast<std::uintptr_t>(at) % kPageBytes <= kPageBytes - kWindowBytes;
}
// The 64 lanes of `bytes` moved up by `by`, the last ones wrapping around to the first.
inline __m512i movedUp(__m512i bytes, std::size_t by) {
  const __m512i index =
      _mm512_sub_epi8(vector(tables().ascending), _mm512_set1_epi8(static_cast<char>(by)));
  return _mm512_permutexvar_epi8(index, bytes);
}
// Stores the first `count` bytes (up to 64) of `bytes` at `out`.
BYTECONV_LOAD_HELPER void storeFirst(unsigned char* out, std::size_t count, __m512i bytes) {
  if (BYTECONV_LIKELY(windowInPage(out)))
    return _mm512_mask_storeu_epi8(out, firstBits(count), bytes);
  const std::size_t before = kWindowBytes - count;
  const auto window =
      reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(out) - before);
  _mm512_mask_storeu_epi8(window, ~firstBits(before), movedUp(bytes, before));
}

constexpr std::size_t kTextUnits = 128;
constexpr std::size_t kBlockUnits = 64;

// 64 units from `units` on as characters; wide units by saturating packs (a unit above 0xFF
// becomes 0xFF, one from 0x8000 up 0: neither is a digit).
BYTECONV_LOAD_HELPER __m512i charsOf(const char* units) {
  return _mm512_loadu_si512(units);
}
BYTECONV_LOAD_HELPER __m512i charsOf(const Wide* units) {
  const __m512i packed =
      _mm512_packus_epi16(_mm512_loadu_si512(units), _mm512_loadu_si512(units + 32));
  return _mm512_permutexvar_epi64(vector(tables().packedInOrder), packed);
}

// The nibbles of 64 characters.
BYTECONV_LOAD_HELPER __m512i nibblesOf(__m512i chars) {
  const Tables& t = tables();
  return _mm512_permutex2var_epi8(vector(t.nibblesLow), chars, vector(t.nibblesHigh));
}

// The nibbles of 64 characters, and a bit set for each character that is no digit.
struct Units {
  __m512i nibbles;
  std::uint64_t stops;
};
BYTECONV_LOAD_HELPER Units classify(__m512i chars) {
  const __m512i nibbles = nibblesOf(chars);
  return {nibbles, _cvtmask64_u64(_mm512_movepi8_mask(_mm512_or_si512(nibbles, chars)))};
}

// The nibbles of a text's units 0 to 127, in order: what decode() takes of the search.
struct Found {
  __m512i first, second;
};

// Units 0 to 127 of a text as characters, from the three aligned blocks of 64 units that hold them
// wherever the text starts, shifted into place. The blocks are read when they lie in the page of
// the first, else only when the text reaches them: a block left unread counts as zeros, as the
// text ends before it.
template <class Unit>
BYTECONV_READS_WHOLE_BLOCKS BYTECONV_LOAD_HELPER void charsFromBlocks(const Unit* text,
                                                                      __m512i& low, __m512i& high) {
  constexpr std::size_t kBlockBytes = kBlockUnits * sizeof(Unit);
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  const std::size_t skip = address % kBlockBytes / sizeof(Unit);
  const auto block = reinterpret_cast<const Unit*>(address - skip * sizeof(Unit));
  const __m512i first = charsOf(block);
  __m512i second = _mm512_setzero_si512(), third = _mm512_setzero_si512();
  if (BYTECONV_LIKELY(address % kPageBytes < kPageBytes - 2 * kBlockBytes)) {
    second = charsOf(block + kBlockUnits);
    third = charsOf(block + 2 * kBlockUnits);
  } else if (classify(first).stops >> skip == 0) {
    second = charsOf(block + kBlockUnits);
    if (classify(second).stops == 0) third = charsOf(block + 2 * kBlockUnits);
  }
  const __m512i index =
      _mm512_add_epi8(vector(tables().ascending), _mm512_set1_epi8(static_cast<char>(skip)));
  low = _mm512_permutex2var_epi8(first, index, second);
  high = _mm512_permutex2var_epi8(second, index, third);
}

// As short_texts::hexLength() for texts of up to kTextUnits units, from units 0 to 127 of the
// text in two registers. A narrow text's are read straight from it where they lie in the page of
// its first unit; a wide text's, whose 256 bytes would take four loads across cache lines, and a
// narrow one's near a page's end come from aligned blocks (charsFromBlocks()). Those reads fall
// outside the text's object; the variant chosen under valgrind's access-checking tools never
// calls this.
template <class Unit>
BYTECONV_READS_WHOLE_BLOCKS BYTECONV_SCAN_INLINE std::size_t hexLength(const Unit* text,
                                                                       Found& found) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  if (address % sizeof(Unit) != 0) return short_texts::kLongText;
  __m512i first, second;
  if (sizeof(Unit) == 1 && BYTECONV_LIKELY(address % kPageBytes <= kPageBytes - kTextUnits)) {
    first = charsOf(text);
    second = charsOf(text + kBlockUnits);
  } else {
    charsFromBlocks(text, first, second);
  }
  const Units low = classify(first), high = classify(second);
  found = {low.nibbles, high.nibbles};
  // Unit 128 when units 0 to 127 are digits: the text reaches it.
  const std::size_t at =
      low.stops != 0 ? _tzcnt_u64(low.stops) : kBlockUnits + _tzcnt_u64(high.stops);
  if (BYTECONV_RARELY(short_texts::unitCode(text, at) != 0))
    return at == kTextUnits ? short_texts::kLongText : short_texts::kNotHexText;
  return at;
}

// The characters of the `length` units (up to kBlockUnits) from `address` on, in one register, by
// zero-masked loads: nothing past them is read, and the other lanes are zero.
BYTECONV_LOAD_HELPER __m512i blockWithin(std::uintptr_t address, std::size_t length, const char*) {
  return _mm512_maskz_loadu_epi8(_cvtu64_mask64(firstBits(length)),
                                 reinterpret_cast<const void*>(address));
}
BYTECONV_LOAD_HELPER __m512i unitsWithin(std::uintptr_t address, std::size_t count) {
  return _mm512_maskz_loadu_epi16(static_cast<__mmask32>(firstBits(count)),
                                  reinterpret_cast<const void*>(address));
}
// Wide units by saturating packs, as charsOf().
BYTECONV_LOAD_HELPER __m512i blockWithin(std::uintptr_t address, std::size_t length, const Wide*) {
  const std::size_t rest = length > 32 ? length - 32 : 0;
  const __m512i packed =
      _mm512_packus_epi16(unitsWithin(address, length - rest), unitsWithin(address + 64, rest));
  return _mm512_permutexvar_epi64(vector(tables().packedInOrder), packed);
}
// The nibbles of the first `length` characters (up to 64) of a block from blockWithin(); the other
// lanes zero, so that, their characters zero too, only the text's own units can stop a search.
// The lookup's own zero-masking keeps the loads free of any register they would merge into.
BYTECONV_LOAD_HELPER __m512i nibblesWithin(__m512i chars, std::size_t length) {
  const Tables& t = tables();
  return _mm512_maskz_permutex2var_epi8(_cvtu64_mask64(firstBits(length)), vector(t.nibblesLow),
                                        chars, vector(t.nibblesHigh));
}

// Whether text[0, length), for a length up to kTextUnits, is digits only; its nibbles in `found`.
// A unit is no digit where its character or its nibble has the top bit set (classify()).
template <class Unit>
BYTECONV_LOAD_HELPER bool allDigits(const Unit* text, std::size_t length, Found& found) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  if (length <= kBlockUnits) {
    const __m512i chars = blockWithin(address, length, text);
    found = {nibblesWithin(chars, length), _mm512_setzero_si512()};
    return _mm512_movepi8_mask(_mm512_or_si512(found.first, chars)) == 0;
  }
  const __m512i first = blockWithin(address, kBlockUnits, text);
  // Two whole blocks (a digest of 64 bytes) take no masks, whose setup costs a call of this size
  // more than the branch does.
  __m512i second;
  if (length == kTextUnits) {
    second = blockWithin(address + kBlockUnits * sizeof(Unit), kBlockUnits, text);
    found = {nibblesOf(first), nibblesOf(second)};
  } else {
    second = blockWithin(address + kBlockUnits * sizeof(Unit), length - kBlockUnits, text);
    found = {nibblesOf(first), nibblesWithin(second, length - kBlockUnits)};
  }
  const __m512i marks =
      _mm512_or_si512(_mm512_ternarylogic_epi64(found.first, first, found.second, 0xFE), second);
  return _mm512_movepi8_mask(marks) == 0;
}

// The first `pairs` bytes (up to 64) of the digits hexLength() found, through a byte mask: the
// output may be the text's own memory, or start before it.
BYTECONV_LOAD_HELPER void decode(const Found& found, std::size_t pairs, unsigned char* out) {
  const Tables& t = tables();
  const __m512i first = _mm512_maddubs_epi16(found.first, vector(t.weights));
  const __m512i second = _mm512_maddubs_epi16(found.second, vector(t.weights));
  const __m512i bytes = _mm512_permutex2var_epi8(first, vector(t.evenBytes), second);
  storeFirst(out, pairs, bytes);
}

// The short paths of short_texts.h for arrays, this file's for texts.
struct Paths : members::CommonShortPaths {
  static constexpr std::size_t kTextUnits = short_texts512::kTextUnits;
  using Found = short_texts512::Found;
  template <class Unit>
  BYTECONV_LOAD_HELPER static std::size_t hexLength(const Unit* text, Found& found) {
    return short_texts512::hexLength(text, found);
  }
  template <class Unit>
  BYTECONV_LOAD_HELPER static bool allDigits(const Unit* text, std::size_t length, Found& found) {
    return short_texts512::allDigits(text, length, found);
  }
  template <class Unit>
  BYTECONV_LOAD_HELPER static void decode(const Unit*, const Found& found, std::size_t pairs,
                                          unsigned char* out) {
    short_texts512::decode(found, pairs, out);
  }
};

}  // namespace short_texts512

struct Avx512Kit : members::Avx512BlockLoops {
  using Short = short_texts512::Paths;
  static constexpr bool kShortTexts = true;
  static const Kernels& table() { return *avx512Kernels(); }
  using Squeeze = non_digits::DigitSqueeze;
  // Unused while the squeeze serves every text whose non-digits are skipped.
  [[maybe_unused]] static constexpr std::size_t kVectorBytes = 64;
};

}  // namespace

}  // namespace byteconv::kernels

BYTECONV_DEFINE_PLAIN_MEMBERS(avx512, Avx512Kit)
BYTECONV_DEFINE_C_FUNCTIONS(avx512, Avx512Kit)

#undef BYTECONV_LIKELY
#undef BYTECONV_RARELY

#endif
