// SPDX-License-Identifier: MIT
// The AVX-512 table: AVX2's kernels for the members, and for the C interface a white-space
// squeeze that compresses the digits of 64 units at a time with one VBMI2 instruction, for text
// whose white space follows no layout of its own (lines of every width). Built with AVX-512 BW
// and VBMI2 on top of AVX2, on 64-bit x86 only, and only chosen where the CPU and the operating
// system support them.
#if defined(__GNUC__) && !defined(__clang__)
// g++ 12's AVX-512 intrinsics start many results from an "undefined" register, which it then
// warns of where they are inlined.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "dispatch/registry.h"
#include "impl/x86/avx2.h"
#include "impl/x86/avx2_members.h"
#include "impl/x86/non_digits_avx512.h"

BYTECONV_COMPILED_FOR(avx512);

namespace byteconv::kernels {

namespace {

struct Avx512 : Avx2 {
  static constexpr const char* kName = "avx512";
  static constexpr bool kCountsBits = true;
  static constexpr std::size_t kDecodePairs = 64;
  // A step stores all 64 lanes where its digits start.
  static constexpr std::size_t kSqueezeSlack = 64;

  // 64 units as 64 characters; a wide unit above 0xFF saturates to 0xFF. Units past `units`,
  // which stay unread, are zero.
  static __m512i load64(const char* in) { return _mm512_loadu_si512(in); }
  static __m512i load64(const Wide* in) {
    return charactersOf(_mm512_loadu_si512(in), _mm512_loadu_si512(in + 32));
  }
  static __m512i loadSome(const char* in, std::size_t units) {
    return _mm512_maskz_loadu_epi8(_bzhi_u64(~0ull, static_cast<unsigned>(units)), in);
  }
  static __m512i loadSome(const Wide* in, std::size_t units) {
    const auto lanes = static_cast<unsigned>(units);
    const __mmask32 low = _bzhi_u32(~0u, lanes), high = _bzhi_u32(~0u, lanes < 32 ? 0 : lanes - 32);
    return charactersOf(_mm512_maskz_loadu_epi16(low, in), _mm512_maskz_loadu_epi16(high, in + 32));
  }
  static __m512i charactersOf(__m512i low, __m512i high) {
    const __m512i limit = _mm512_set1_epi16(0xFF);
    const __m512i packed =
        _mm512_packus_epi16(_mm512_min_epu16(low, limit), _mm512_min_epu16(high, limit));
    // Packing works per 128-bit lane: each holds 8 characters of `low`, then 8 of `high`.
    return _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7), packed);
  }

  // The white-space scan's whole blocks (text_loops.h): the digits are counted in a register.
  static std::size_t noDigits() { return 0; }
  static std::size_t digitsIn(std::size_t digits) { return digits; }
  template <class Unit>
  static bool countDigits(const Unit* block, std::size_t& digits) {
    const __m512i chars = load64(block);
    if (othersIn(chars) != 0) return false;
    digits += digitCount(chars);
    return true;
  }
  // The lanes of the characters that are neither digit nor white space.
  static __mmask64 othersIn(__m512i chars) {
    const __m512i classes = classesOf(chars);
    return _mm512_testn_epi8_mask(classes, classes);
  }
  // The digits of characters that are all digits or white space: those above '/'.
  static std::size_t digitCount(__m512i chars) {
    return bitsOf(_mm512_cmpgt_epi8_mask(chars, _mm512_set1_epi8('/')));
  }
  // Each character's class (spaced_decode.h); 0xFF, which wide units above 0xFF become, is none.
  static __m512i classesOf(__m512i chars) {
    const __m512i low = _mm512_broadcast_i32x4(classTable(kClassOfLowNibble));
    const __m512i high = _mm512_broadcast_i32x4(classTable(kClassOfHighNibble));
    const __m512i highNibbles =
        _mm512_and_si512(_mm512_srli_epi16(chars, 4), _mm512_set1_epi8(0x0F));
    return _mm512_and_si512(_mm512_shuffle_epi8(low, chars),
                            _mm512_shuffle_epi8(high, highNibbles));
  }
  static std::size_t bitsOf(__mmask64 mask) {
    return static_cast<std::size_t>(_mm_popcnt_u64(_cvtmask64_u64(mask)));
  }

  // The squeezed digits' decode (block_loops.h): 128 digits to 64 bytes.
  static __m512i decodeValues(const char* digits) {
    const __m512i packed = _mm512_packus_epi16(pairsOf(_mm512_loadu_si512(digits)),
                                               pairsOf(_mm512_loadu_si512(digits + 64)));
    return _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7), packed);
  }
  static __m512i pairsOf(__m512i digits) {
    const __m512i masked = _mm512_and_si512(digits, _mm512_set1_epi8(0x4F));
    const __m512i nibbles = _mm512_min_epu8(masked, _mm512_sub_epi8(masked, _mm512_set1_epi8(55)));
    return _mm512_maddubs_epi16(nibbles, _mm512_set1_epi16(0x0110));
  }
  template <bool kStream = false>
  static void storeBytes(unsigned char* out, __m512i bytes) {
    if (kStream) {
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out), bytes);
    } else {
      _mm512_storeu_si512(out, bytes);
    }
  }

  // The digits of 64 scanned units at a time (digits are above '/', white space below) kept in
  // order in one register and stored where the last ones end.
  template <class Unit>
  [[gnu::always_inline]] static std::size_t squeezeDigits(const Unit* text, std::size_t units,
                                                          char* digits, std::size_t end) {
    std::size_t at = 0;
    for (; at + 64 <= units; at += 64)
      end = squeezeStep(load64(text + at), digits, end);
    if (at < units) end = squeezeStep(loadSome(text + at, units - at), digits, end);
    return end;
  }
  [[gnu::always_inline]] static std::size_t squeezeStep(__m512i chars, char* digits,
                                                        std::size_t end) {
    return end + non_digits::storeKept(chars, _mm512_cmpgt_epi8_mask(chars, _mm512_set1_epi8('/')),
                                       digits + end);
  }
};

// The white-space scan, 128 units a step while they are all digits or white space; from the
// first step that holds another unit on, and for the last units, the shared loop takes over.
template <class Unit>
SpacedScan scanSpaced512(const Unit* text, std::size_t length) {
  std::size_t at = 0, digits = 0;
  for (; at + 128 <= length; at += 128) {
    const __m512i first = Avx512::load64(text + at), second = Avx512::load64(text + at + 64);
    if ((Avx512::othersIn(first) | Avx512::othersIn(second)) != 0) break;
    digits += Avx512::digitCount(first) + Avx512::digitCount(second);
  }
  SpacedScan rest = scanSpacedBlocks<Avx512>(text + at, length - at);
  return {at + rest.stop, digits + rest.digits};
}

// The members' kernels are AVX2's (the variant's short paths are this instruction set's).
constexpr Kernels kAvx512 = {
    Avx512::kName,
    encodeAvx2,
    encodeAvx2,
    encodeSpacedAvx2,
    encodeSpacedAvx2,
    scanAvx2,
    scanAvx2,
    decodeAvx2,
    decodeAvx2,
    encodeDigitBlocksStreamed<Avx512, char>,
    encodeDigitBlocksStreamed<Avx512, Wide>,
    encodeSpacedDigitBlocks<Avx512, char>,
    encodeSpacedDigitBlocks<Avx512, Wide>,
    findNotDigitInGroups<Avx512, char, findNotDigitBlocks<Avx512, char>>,
    findNotDigitBlocks<Avx512, Wide>,
    countDigitBlocks<Avx512, char>,
    countDigitBlocks<Avx512, Wide>,
    scanSpaced512<char>,
    scanSpaced512<Wide>,
    decodeSpacedChunks<Avx512, char>,
    decodeSpacedChunks<Avx512, Wide>,
};

// The members' kernels are AVX2's, which its streaming table lists.
constexpr StreamingKernels kAvx512Streaming = {
    Avx512::kName,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    encodeDigitBlocksAbove<Avx512, char>,
    encodeDigitBlocksAbove<Avx512, Wide>,
};

}  // namespace

const Kernels* avx512Kernels() noexcept {
  return &kAvx512;
}
const StreamingKernels* avx512StreamingKernels() noexcept {
  return &kAvx512Streaming;
}

}  // namespace byteconv::kernels
