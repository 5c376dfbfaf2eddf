// SPDX-License-Identifier: MIT
// The x86 side of the C interface's vector kernels: the character classes of the white-space scan
// and the 128-bit white-space squeeze that the SSE4.1, AVX2 and AVX-512 spaced decoders share,
// beside the shared loops of generic/text_loops.h. Included only by the per-instruction-set
// sources, and everything here has internal linkage.
#ifndef BYTECONV_X86_SPACED_DECODE_H
#define BYTECONV_X86_SPACED_DECODE_H

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "impl/generic/text_loops.h"
#include "impl/kernels.h"
#include "impl/scalar/scalar.h"
#if defined(__AVX512BW__) && defined(__AVX512VBMI2__)
#include "impl/x86/non_digits_avx512.h"
#endif

namespace byteconv::kernels {

namespace {

// The white-space scan's classes of a character, looked up by each of its nibbles and the two
// results ANDed: 1 or 2 for a digit, 4 or 8 for white space, 0 for every other character. A
// character from 0x80 on looks up 0 by its low nibble, as a byte shuffle zeroes such lanes.
alignas(16) constexpr std::uint8_t kClassOfLowNibble[16] = {5, 3, 3, 3, 3, 3, 3, 1,
                                                            1, 9, 8, 8, 8, 8, 0, 0};
alignas(16) constexpr std::uint8_t kClassOfHighNibble[16] = {8, 0, 4, 1, 2, 0, 2, 0,
                                                             0, 0, 0, 0, 0, 0, 0, 0};
inline __m128i classTable(const std::uint8_t (&table)[16]) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(table));
}

// The white-space squeeze: the digits of each 8 units picked by a shuffle looked up by their
// digit mask.
struct SqueezeTable {
  std::uint8_t lanes[256][8];  // the digit lanes of each mask first, in order; then none (0x80)
  std::uint8_t upper[256][8];  // the same for the upper 8 lanes of 16
  std::uint8_t count[256];     // how many digit lanes each mask has
};

constexpr SqueezeTable makeSqueezeTable() {
  SqueezeTable table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    unsigned kept = 0;
    for (unsigned lane = 0; lane < 8; ++lane) {
      if ((mask >> lane & 1) != 0) table.lanes[mask][kept++] = static_cast<std::uint8_t>(lane);
    }
    table.count[mask] = static_cast<std::uint8_t>(kept);
    for (unsigned lane = kept; lane < 8; ++lane)
      table.lanes[mask][lane] = 0x80;
    for (unsigned lane = 0; lane < 8; ++lane)
      table.upper[mask][lane] = static_cast<std::uint8_t>(table.lanes[mask][lane] | 8);
  }
  return table;
}
constexpr SqueezeTable kSqueeze = makeSqueezeTable();

inline __m128i load16(const char* in) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
}
// A wide unit above 0xFF becomes 0xFF, never a digit nor white space.
inline __m128i load16(const Wide* in) {
  const __m128i limit = _mm_set1_epi16(0xFF);
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
  return _mm_packus_epi16(_mm_min_epu16(low, limit), _mm_min_epu16(high, limit));
}

// The digit lanes of 16 characters of a scanned text, which holds digits and white space only:
// white space is at most '\r' or ' ', every digit above '/'.
inline unsigned digitLanes(__m128i chars) {
  const __m128i digit = _mm_cmpgt_epi8(chars, _mm_set1_epi8('/'));
  return static_cast<unsigned>(_mm_movemask_epi8(digit));
}

inline __m128i tableRow(const std::uint8_t* row) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
}

// Nibble values and pairs as the SSE4.1 decoder computes them (sse41.cpp): 16 digits to 8
// bytes in the low half of 16-bit lanes.
inline __m128i pairsOf(__m128i digits) {
  const __m128i masked = _mm_and_si128(digits, _mm_set1_epi8(0x4F));
  const __m128i nibbles = _mm_min_epu8(masked, _mm_sub_epi8(masked, _mm_set1_epi8(55)));
  return _mm_maddubs_epi16(nibbles, _mm_set1_epi16(0x0110));
}

// The digit lanes of 64 units of a scanned text.
template <class Unit>
std::uint64_t runDigits128(const Unit* text) {
  const std::uint64_t low = digitLanes(load16(text)) | digitLanes(load16(text + 16)) << 16;
  const std::uint64_t high = digitLanes(load16(text + 32)) | digitLanes(load16(text + 48)) << 16;
  return low | high << 32;
}

// The `bytes` bytes, 8 to 32, of the digits that start `text`, written after all of them are
// read; the last 8 or 16 overlap those before them.
template <class Unit>
void decodeRun128(const Unit* text, std::size_t bytes, unsigned char* out) {
  if (bytes < 16) {
    const __m128i first = pairsOf(load16(text)), last = pairsOf(load16(text + 2 * bytes - 16));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(first, first));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + bytes - 8), _mm_packus_epi16(last, last));
    return;
  }
  const __m128i first = _mm_packus_epi16(pairsOf(load16(text)), pairsOf(load16(text + 16)));
  const __m128i last = _mm_packus_epi16(pairsOf(load16(text + 2 * bytes - 32)),
                                        pairsOf(load16(text + 2 * bytes - 16)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + bytes - 16), last);
}

// "AB CD ... " in 48 units: the digit lanes of each 16 of them, and the shuffles that pick the
// first 16 digits from the first two 16 and the next 16 from the last two (0x80 picks none).
constexpr unsigned kSpacedPairs[3] = {0b1011011011011011, 0b1101101101101101, 0b0110110110110110};
constexpr std::uint8_t kSpacedShuffles[4][16] = {
    {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0, 2, 3, 5, 6},
    {8, 9, 11, 12, 14, 15, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 1, 2, 4, 5, 7, 8, 10, 11, 13, 14}};

// "AB CD ... " straight into bytes, 48 units at a time while the text keeps that layout: the
// units taken, three for each byte written; each 48 are read before their bytes are written.
template <class Unit>
std::size_t spacedGroups128(const Unit* text, std::size_t length, unsigned char* out) {
  std::size_t at = 0;
  for (; at + 48 <= length; at += 48) {
    const __m128i first = load16(text + at), second = load16(text + at + 16),
                  third = load16(text + at + 32);
    const unsigned broken = (digitLanes(first) ^ kSpacedPairs[0]) |
                            (digitLanes(second) ^ kSpacedPairs[1]) |
                            (digitLanes(third) ^ kSpacedPairs[2]);
    if (broken != 0) break;
    const __m128i low = _mm_or_si128(_mm_shuffle_epi8(first, tableRow(kSpacedShuffles[0])),
                                     _mm_shuffle_epi8(second, tableRow(kSpacedShuffles[1])));
    const __m128i high = _mm_or_si128(_mm_shuffle_epi8(second, tableRow(kSpacedShuffles[2])),
                                      _mm_shuffle_epi8(third, tableRow(kSpacedShuffles[3])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at / 3),
                     _mm_packus_epi16(pairsOf(low), pairsOf(high)));
  }
  return at;
}

// At most this many units are squeezed at a time, into the buffer of SpacedDecoder::squeeze().
constexpr std::size_t kSqueezeUnits = 4096;
// Units squeezed after runs of digits stopped paying before they are tried again.
constexpr std::size_t kRunsRetry = 4 * kSqueezeUnits;

// The shuffle that squeezes the digits of the 8 low lanes, by their digit mask `low`, into the
// low half, and those of the 8 upper lanes, by `high`, into the upper half.
inline __m128i squeezeOf(unsigned low, unsigned high) {
  const __m128i lower = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kSqueeze.lanes[low]));
  const auto* upper = reinterpret_cast<const double*>(kSqueeze.upper[high]);
  return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lower), upper));
}

// The 128-bit squeeze of the digits of `units` scanned units, a multiple of 16, into `digits`
// from `end` on; returns where they end. The digits of each 8 units are picked by a shuffle
// looked up by their digit mask and stored where the last ones end, so no step waits on another
// but for that end, an addition. The last store may write 7 bytes past the digits.
constexpr std::size_t kSqueezeSlack128 = 8;
template <class Unit>
[[gnu::always_inline]] inline std::size_t squeezeDigits128(const Unit* text, std::size_t units,
                                                           char* digits, std::size_t end) {
  for (std::size_t at = 0; at < units; at += 16) {
    const __m128i chars = load16(text + at);
    const unsigned lanes = digitLanes(chars), low = lanes & 0xFF, high = lanes >> 8;
    const __m128i squeezed = _mm_shuffle_epi8(chars, squeezeOf(low, high));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(digits + end), squeezed);
    end += kSqueeze.count[low];
    double upperHalf;  // stored whole and copied: `digits` holds no double
    _mm_storeh_pd(&upperHalf, _mm_castsi128_pd(squeezed));
    std::memcpy(digits + end, &upperHalf, 8);
    end += kSqueeze.count[high];
  }
  return end;
}

class SpacedDecoder {
 public:
  explicit SpacedDecoder(unsigned char* out) : out_(out) {}

  bool empty() const { return staged_ == 0; }

  // Bytes written straight from the text by spacedGroups(), nothing being staged.
  void wrote(std::size_t bytes) { out_ += bytes; }
  unsigned char* output() const { return out_; }

  // Squeezes the digits of `units` units, a multiple of 16 and at most kSqueezeUnits, behind
  // those staged (the instruction set's squeezeDigits()), then writes the bytes of all whole
  // pairs; an odd digit stays staged. Inlined, so that the decoder stays in registers, never in
  // memory a call could write.
  template <class Isa, class Unit>
  [[gnu::always_inline]] inline void squeeze(const Unit* text, std::size_t units) {
    char digits[1 + kSqueezeUnits + Isa::kSqueezeSlack];
    digits[0] = staged_digit_;
    const std::size_t end = squeezeDigits<Isa>(text, units, digits);
    decodeBlocks<Isa>(digits, end / 2, out_);
    out_ += end / 2;
    staged_ = end % 2;
    staged_digit_ = digits[end - staged_];  // the odd digit, or a copy of no use
  }

  // With nothing staged, takes runs of at least 16 digits whole, each with the white space
  // after it where the run is even, while 64 units from the run on lie in the text; returns the
  // units taken. Leaves nothing staged, and writes only bytes of digits it has read, so stays
  // behind the units still to be read.
  template <class Isa, class Unit>
  std::size_t addRuns(const Unit* text, std::size_t length) {
    std::size_t at = 0;
    while (at + 64 <= length) {
      const std::uint64_t digits = Isa::runDigits(text + at);
      // A line as wide as the one before: what it takes follows from that line, not from these
      // units, so the next units can be read before these are looked at.
      if ((digits & line_.span) == line_.digits) {
        at += take<Isa>(text + at, line_.bytes, line_.units);
        continue;
      }
      const std::size_t taken = addRun<Isa>(text + at, digits);
      if (taken == 0) break;
      at += taken;
    }
    return at;
  }

  // Decodes the digit still staged, if any, and those of the last units, fewer than 16.
  template <class Unit>
  void finish(const Unit* text, std::size_t length) {
    char digits[16];
    digits[0] = staged_digit_;
    std::size_t count = staged_;
    for (std::size_t at = 0; at < length; ++at) {
      const unsigned code = codeOf(unitAt(text, at));
      if (code > '/') digits[count++] = static_cast<char>(code);
    }
    // At most the 16 digits held, said so for g++ 12, which at -O3 would otherwise warn that the
    // decode's vector loop reads past them.
    kernels::decode(digits, count / 2 < 8 ? count / 2 : 8, out_);
  }

 private:
  // Where the build has VBMI2, a whole chunk of narrow text takes the compress keyed on the
  // digits themselves (non_digits_avx512.h), which runs faster than the instruction set's keyed
  // on '/' (the two find the same lanes in a scanned text); a shorter squeeze, where its longer
  // digit test would show, and other builds keep the instruction set's.
  template <class Isa, class Unit>
  [[gnu::always_inline]] std::size_t squeezeDigits(const Unit* text, std::size_t units,
                                                   char* digits) const {
#if defined(__AVX512BW__) && defined(__AVX512VBMI2__)
    using Squeeze = non_digits::DigitSqueeze;
    if constexpr (sizeof(Unit) == 1 && Squeeze::kSlack <= Isa::kSqueezeSlack) {
      if (units == kSqueezeUnits) return staged_ + Squeeze::squeeze(text, units, digits + staged_);
    }
#endif
    return Isa::squeezeDigits(text, units, digits, staged_);
  }

  // One run (or white space) of addRuns(), `digits` the digit lanes of its 64 units; 0 where
  // the run is shorter than 16.
  template <class Isa, class Unit>
  std::size_t addRun(const Unit* text, std::uint64_t digits) {
    if (digits == ~std::uint64_t{0}) return take<Isa>(text, 32, 64);
    const unsigned run = lowestBit(~digits);
    if (run == 0) return digits == 0 ? 64 : lowestBit(digits);
    if (run < 16) return 0;
    if (run % 2 != 0) return take<Isa>(text, run / 2, run - 1);
    const std::uint64_t after = digits >> run;
    if (after == 0) return take<Isa>(text, run / 2, 64);
    const unsigned units = run + lowestBit(after);
    line_ = {lowLanes(units), lowLanes(run), units, run / 2};
    return take<Isa>(text, run / 2, units);
  }
  static std::uint64_t lowLanes(unsigned count) {
    return (std::uint64_t{1} << count) - 1;
  }
  template <class Isa, class Unit>
  std::size_t take(const Unit* text, std::size_t bytes, std::size_t units) {
    Isa::decodeRun(text, bytes, out_);
    out_ += bytes;
    return units;
  }

  // The last line addRun() took: in its `units` first lanes (`span`) the digit lanes `digits`,
  // `bytes` bytes of them. Matches no units until a line is taken.
  struct Line {
    std::uint64_t span, digits;
    std::size_t units, bytes;
  };
  Line line_ = {0, 1, 0, 0};
  unsigned char* out_;
  // A digit left over from the units taken, which makes a byte with the next one: staged_ is 1.
  std::size_t staged_ = 0;
  char staged_digit_ = 0;
};

// Reads each 16 units before the bytes of their digits are written, and writes no byte before
// both its digits are read: the output may be the text's own memory or start before it. With
// nothing staged, the text's own layouts go straight to bytes: runs of pairs with one
// white-space unit after each (the instruction set's spacedGroups()), and runs of 16 digits or
// more, as in lines.
template <class Isa, class Unit>
void decodeSpacedChunks(const Unit* text, std::size_t length, unsigned char* out) {
  SpacedDecoder decoder(out);
  std::size_t at = 0, runsFrom = 0;
  while (at + 16 <= length) {
    const __m128i chars = load16(text + at);
    if (decoder.empty() && at + 48 <= length && digitLanes(chars) == kSpacedPairs[0]) {
      const std::size_t taken = Isa::spacedGroups(text + at, length - at, decoder.output());
      decoder.wrote(taken / 3);
      at += taken;
      if (taken != 0) continue;
    }
    if (decoder.empty() && at + 64 <= length && at >= runsFrom) {
      const std::size_t taken = decoder.addRuns<Isa>(text + at, length - at);
      // Runs that end soon are lines of changing widths: squeezed whole, they cost less than
      // the branches that take them one by one, until the text may have changed its layout.
      if (taken < kSqueezeUnits) runsFrom = at + kRunsRetry;
      if (taken != 0) {
        at += taken;
        continue;
      }
    }
    const std::size_t units = std::min(kSqueezeUnits, (length - at) / 16 * 16);
    decoder.squeeze<Isa>(text + at, units);
    at += units;
  }
  decoder.finish(text + at, length - at);
}

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_X86_SPACED_DECODE_H
