// SPDX-License-Identifier: MIT
// The AVX-512 table: AVX2's encoders for the members; its own scan and decode of long texts (one
// lookup of each character's nibble, four aligned blocks a test, Avx512Long) and search of the
// C interface's long texts; and for the C interface a white-space squeeze that compresses the
// digits of 64 units at a time with one VBMI2 instruction, for text whose white space follows no
// layout of its own (lines of every width). Built on 64-bit x86 only, for the extensions the
// registry lists for AVX-512 (dispatch/registry.h), and only chosen where the CPU and the
// operating system support them.
#if defined(__GNUC__) && !defined(__clang__)
// g++ 12's AVX-512 intrinsics start many results from an "undefined" register, which it then
// warns of where they are inlined.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include "dispatch/registry.h"
#include "dispatch/tables.h"
#include "impl/x86/avx2.h"
#include "impl/x86/avx2_members.h"
#include "impl/x86/avx512_members.h"
#include "impl/x86/non_digits_avx512.h"

BYTECONV_COMPILED_FOR(avx512);

namespace byteconv::kernels {

namespace {

struct Avx512 : Avx2 {
  static constexpr const char* kName = "avx512";
  static constexpr std::size_t kDecodePairs = 64;
  // A step stores all 64 lanes where its digits start.
  static constexpr std::size_t kSqueezeSlack = 64;

  // 64 units as 64 characters; a wide unit above 0xFF saturates to 0xFF. Units past `units`,
  // which stay unread, are zero.
  BYTECONV_LOAD_HELPER static __m512i load64(const char* in) { return _mm512_loadu_si512(in); }
  BYTECONV_LOAD_HELPER static __m512i load64(const Wide* in) {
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

// The nibble of each ASCII code, 0x80 for a code that is no hex digit, and the index that picks
// the even bytes of two registers.
struct alignas(64) LookupTables {
  std::uint8_t nibbles[128];
  std::uint8_t evenBytes[64];
  std::uint8_t ascending[64];
};
constexpr LookupTables lookupTables() {
  LookupTables tables{};
  for (unsigned code = 0; code < 128; ++code) {
    tables.nibbles[code] = code >= '0' && code <= '9'   ? static_cast<std::uint8_t>(code - '0')
                           : code >= 'A' && code <= 'F' ? static_cast<std::uint8_t>(code - 'A' + 10)
                           : code >= 'a' && code <= 'f' ? static_cast<std::uint8_t>(code - 'a' + 10)
                                                        : std::uint8_t{0x80};
  }
  for (unsigned at = 0; at < 64; ++at)
    tables.evenBytes[at] = static_cast<std::uint8_t>(2 * at);
  for (unsigned at = 0; at < 64; ++at)
    tables.ascending[at] = static_cast<std::uint8_t>(at);
  return tables;
}
constexpr LookupTables kLookup = lookupTables();

// The members' scan and decode of long texts and the C interface's search for a unit that is no
// digit: 64 units a block, each character's nibble, or its being no digit, found by one lookup in
// a table of the 128 ASCII codes. The scan tests four aligned blocks at once.
struct Avx512Long : Avx512 {
  using Tail = Avx2;
  static constexpr bool kScansInGroups = true;
  static constexpr std::size_t kGroupBlocks = 4;

  // A character's nibble, with bit 7 set for the codes below 0x80 that are no digit; a code from
  // 0x80 up looks up its low seven bits, so marks() adds its own bit 7.
  static __m512i nibbles(__m512i chars) {
    const auto* table = reinterpret_cast<const __m512i*>(kLookup.nibbles);
    return _mm512_permutex2var_epi8(_mm512_load_si512(table), chars, _mm512_load_si512(table + 1));
  }
  // Bit 7 set in the lanes of characters that are no digit.
  static __m512i marks(__m512i chars) { return _mm512_or_si512(nibbles(chars), chars); }

  template <class Unit>
  BYTECONV_READS_WHOLE_BLOCKS static bool allDigits(const Unit* block) {
    return notDigitMask(block) == 0;
  }
  template <class Unit>
  BYTECONV_READS_WHOLE_BLOCKS static std::uint64_t notDigitMask(const Unit* block) {
    return _cvtmask64_u64(_mm512_movepi8_mask(marks(load64(block))));
  }
  template <class Unit>
  BYTECONV_READS_WHOLE_BLOCKS static std::uint64_t zeroMask(const Unit* block) {
    const __m512i chars = load64(block);  // only a zero unit becomes a zero character
    return _cvtmask64_u64(_mm512_testn_epi8_mask(chars, chars));
  }
  template <class Unit>
  BYTECONV_READS_WHOLE_BLOCKS static bool allDigitsInGroup(const Unit* block) {
    __m512i any = marks(unorderedChars(block));
    for (std::size_t at = kScanUnits; at < kGroupBlocks * kScanUnits; at += kScanUnits) {
      const __m512i chars = unorderedChars(block + at);
      any = _mm512_ternarylogic_epi64(any, nibbles(chars), chars, 0xFE);  // any | nibbles | chars
    }
    return _mm512_movepi8_mask(any) == 0;
  }
  // The characters of 64 units in some order: a wide unit from 0x100 up becomes 0xFF, or 0 from
  // 0x8000 up, neither of them a digit.
  BYTECONV_LOAD_HELPER static __m512i unorderedChars(const char* in) {
    return _mm512_loadu_si512(in);
  }
  BYTECONV_LOAD_HELPER static __m512i unorderedChars(const Wide* in) {
    return _mm512_packus_epi16(_mm512_loadu_si512(in), _mm512_loadu_si512(in + 32));
  }

  // 128 digits to 64 bytes: each pair's nibbles high * 16 + low in a 16-bit lane, whose low bytes
  // are then gathered.
  template <class Unit>
  static __m512i decodeValues(const Unit* digits) {
    return valuesOf(load64(digits), load64(digits + 64));
  }
  static __m512i valuesOf(__m512i firstChars, __m512i secondChars) {
    const __m512i weights = _mm512_set1_epi16(0x0110);
    const __m512i first = _mm512_maddubs_epi16(nibbles(firstChars), weights);
    const __m512i second = _mm512_maddubs_epi16(nibbles(secondChars), weights);
    return _mm512_permutex2var_epi8(first, _mm512_load_si512(kLookup.evenBytes), second);
  }

  // The streamed decode (block_loops.h) reads its text by aligned loads, as a load split across
  // two cache lines costs two: each 64 bytes of text are joined from the two aligned vectors they
  // overlap.
  static constexpr bool kStreamsOwnDecode = true;
  class JoinedLines {
   public:
    explicit JoinedLines(const void* start)
        : line_(reinterpret_cast<const __m512i*>(reinterpret_cast<std::uintptr_t>(start) &
                                                 ~std::uintptr_t{63})),
          join_(_mm512_add_epi8(
              _mm512_load_si512(kLookup.ascending),
              _mm512_set1_epi8(static_cast<char>(reinterpret_cast<std::uintptr_t>(start) % 64)))),
          low_(_mm512_load_si512(line_)) {}
    // The next 64 bytes; reads the line after them.
    __m512i next() {
      const __m512i high = _mm512_load_si512(++line_);
      const __m512i window = _mm512_permutex2var_epi8(low_, join_, high);
      low_ = high;
      return window;
    }

   private:
    const __m512i* line_;
    __m512i join_, low_;
  };
  static __m512i valuesOf(JoinedLines& text, const char*) {
    const __m512i first = text.next();
    return valuesOf(first, text.next());
  }
  static __m512i valuesOf(JoinedLines& text, const Wide*) {
    const __m512i first = text.next(), second = text.next();
    const __m512i third = text.next(), fourth = text.next();
    return valuesOf(charactersOf(first, second), charactersOf(third, fourth));
  }
  // Streams from the first block whose bytes start a cache line and whose first aligned load lies
  // inside the text, while the line after a block's digits does too.
  template <class Unit>
  static void decodeStreamed(const Unit* digits, std::size_t pairs, unsigned char* out) {
    constexpr std::size_t kBlock = kDecodePairs, kSlack = 32 / sizeof(Unit);
    const auto textAt = [digits](std::size_t at) {
      return reinterpret_cast<std::uintptr_t>(digits + 2 * at);
    };
    const auto plain = [&](std::size_t at) {
      const std::size_t block = at < pairs - kBlock ? at : pairs - kBlock;
      storeBytes(out + block, decodeValues(digits + 2 * block));
    };
    std::size_t from = unitsToLine(out, 1);
    if (textAt(from) % 64 > textAt(from) - textAt(0)) from += kBlock;
    std::size_t at = 0;
    for (; at < from; at += kBlock)
      plain(at);
    if (from + kBlock + kSlack <= pairs) {
      JoinedLines text(digits + 2 * from);
      for (at = from; at + kBlock + kSlack <= pairs; at += kBlock)
        storeBytes<true>(out + at, valuesOf(text, digits));
    }
    for (; at < pairs; at += kBlock)
      plain(at);
    fence();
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

}  // namespace

bool scanAvx512(const char* text, std::size_t& length) noexcept {
  return scanBlocks<Avx512Long>(text, length);
}
bool scanAvx512(const Wide* text, std::size_t& length) noexcept {
  return scanBlocks<Avx512Long>(text, length);
}
void decodeAvx512(const char* digits, std::size_t pairs, unsigned char* out) noexcept {
  decodeBlocks<Avx512Long>(digits, pairs, out);
}
void decodeAvx512(const Wide* digits, std::size_t pairs, unsigned char* out) noexcept {
  decodeBlocks<Avx512Long>(digits, pairs, out);
}

namespace {

// The members' encoders are AVX2's (the variant's short paths are this instruction set's).
constexpr Kernels kAvx512 = {
    Avx512::kName,
    encodeAvx2,
    encodeAvx2,
    encodeSpacedAvx2,
    encodeSpacedAvx2,
    scanAvx512,
    scanAvx512,
    decodeAvx512,
    decodeAvx512,
    encodeDigitBlocksStreamed<Avx512, char>,
    encodeDigitBlocksStreamed<Avx512, Wide>,
    encodeSpacedDigitBlocks<Avx512, char>,
    encodeSpacedDigitBlocks<Avx512, Wide>,
    findNotDigitInGroups<Avx512Long, char, findNotDigitBlocks<Avx512Long, char>>,
    findNotDigitBlocks<Avx512Long, Wide>,
    countDigitBlocks<Avx512, char>,
    countDigitBlocks<Avx512, Wide>,
    scanSpaced512<char>,
    scanSpaced512<Wide>,
    decodeSpacedChunks<Avx512, char>,
    decodeSpacedChunks<Avx512, Wide>,
};

// The members' encoders are AVX2's, which its streaming table lists.
constexpr StreamingKernels kAvx512Streaming = {
    Avx512::kName,
    nullptr,
    nullptr,
    decodeBlocks<Avx512Long, char>,
    decodeBlocks<Avx512Long, Wide>,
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
