// SPDX-License-Identifier: MIT
// The NEON table (kernels.h): the members' kernels of neon.h and the C interface's over the same
// primitives. Chosen without asking the CPU, as every AArch64 CPU has Advanced SIMD.
#include "dispatch/registry.h"
#include "dispatch/tables.h"

BYTECONV_COMPILED_FOR(neon);

#if defined(BYTECONV_NEON_BASELINE)

#include "impl/arm/neon.h"
#include "impl/generic/text_loops.h"

namespace byteconv::kernels {

namespace {

// The digits of count >= 8 bytes, kWidth units a byte, written by `store` for a step of 16 bytes
// and by `storeHalf` for one of 8: whole blocks of 32, the last one overlapping the one before
// it, or two steps that overlap in the middle.
template <std::size_t kWidth, class Unit, class Store, class StoreHalf>
void encodeSteps(const unsigned char* bytes, std::size_t count, Unit* out, uint8x16_t table,
                 Store store, StoreHalf storeHalf) {
  if (count < 16) return neon::encodeTwoSteps<8, kWidth>(bytes, count, out, storeHalf, table);
  if (count < 32) return neon::encodeTwoSteps<16, kWidth>(bytes, count, out, store, table);
  for (std::size_t at = 0; at + 32 < count; at += 32)
    neon::encodeTwoSteps<16, kWidth>(bytes + at, 32, out + kWidth * at, store, table);
  neon::encodeTwoSteps<16, kWidth>(bytes + count - 32, 32, out + kWidth * (count - 32), store,
                                   table);
}

template <class Unit>
void encodeDigits(const unsigned char* bytes, std::size_t count, Unit* out, bool lower) {
  if (count < 8) return kernels::encodeDigits(bytes, count, out, lower);
  encodeSteps<2>(bytes, count, out, Neon::digitTable(lower), Neon::storePairsOf<Unit, uint8x16_t>,
                 Neon::storePairsOf<Unit, uint8x8_t>);
}

// Every byte but the last as "HL " triples, then the last pair alone: the output ends with it.
template <class Unit>
void encodeSpacedDigits(const unsigned char* bytes, std::size_t count, Unit* out, bool lower) {
  const std::size_t spaced = count - 1;
  if (spaced < 8) return kernels::encodeSpacedDigits(bytes, count, out, lower);
  encodeSteps<3>(bytes, spaced, out, Neon::digitTable(lower), Neon::storeSpacedOf<Unit, uint8x16_t>,
                 Neon::storeSpacedOf<Unit, uint8x8_t>);
  const char* digits = lower ? kLowerHexDigits : kUpperHexDigits;
  out[3 * spaced] = static_cast<Unit>(digits[bytes[spaced] >> 4]);
  out[3 * spaced + 1] = static_cast<Unit>(digits[bytes[spaced] & 0x0F]);
}

// Each character's class: 1 for a hex digit, 0x10 for white space, 0 for everything else (0xFF,
// the wide units above 0xFF, among them). Codes below 64 are looked up in one table, 64 to 127
// in another; the lookups give zero beyond them.
constexpr std::uint8_t kDigitClass = 1, kSpaceClass = 0x10;
struct ClassTables {
  std::uint8_t low[64];
  std::uint8_t high[64];
};
constexpr ClassTables kClasses = [] {
  ClassTables tables{};
  for (unsigned code = 0; code < 128; ++code) {
    const std::uint8_t kind = nibbleOf(code) != kNotHexDigit ? kDigitClass
                              : isWhiteSpace(code)           ? kSpaceClass
                                                             : 0;
    (code < 64 ? tables.low[code] : tables.high[code - 64]) = kind;
  }
  return tables;
}();

// The class lookup, its tables held in registers.
struct Classifier {
  const uint8x16x4_t low = vld1q_u8_x4(kClasses.low);
  const uint8x16x4_t high = vld1q_u8_x4(kClasses.high);

  __attribute__((always_inline)) uint8x16_t of(uint8x16_t chars) const {
    const uint8x16_t letters = vqtbl4q_u8(high, vsubq_u8(chars, vdupq_n_u8(64)));
    return vqtbx4q_u8(letters, low, chars);
  }
  template <class Unit>
  __attribute__((always_inline)) uint8x16x4_t of(const Unit* block) const {
    return {{of(Neon::load(block)), of(Neon::load(block + 16)), of(Neon::load(block + 32)),
             of(Neon::load(block + 48))}};
  }
};

std::uint64_t classBits(const uint8x16x4_t& classes, std::uint8_t kind) {
  const uint8x16_t lanes = vdupq_n_u8(kind);
  return Neon::laneBits({{vceqq_u8(classes.val[0], lanes), vceqq_u8(classes.val[1], lanes),
                          vceqq_u8(classes.val[2], lanes), vceqq_u8(classes.val[3], lanes)}});
}

// The primitives of the shared text loops (generic/text_loops.h) beside the members' ones. Whole
// blocks of digits and white space are counted in 8-bit lanes: the four class vectors of a block
// add at most 4 digits and 4 white-space units to a lane, the digits in its low nibble.
struct NeonText : Neon {
  static constexpr std::size_t kCountRounds = 63;
  template <class Unit>
  static std::uint64_t whiteSpaceMask(const Unit* block) {
    return classBits(Classifier{}.of(block), kSpaceClass);
  }
  static uint8x16_t noDigits() { return vdupq_n_u8(0); }
  template <class Unit>
  static bool countDigits(const Unit* block, uint8x16_t& counts) {
    const uint8x16x4_t classes = Classifier{}.of(block);
    const uint8x16_t least = vminq_u8(vminq_u8(classes.val[0], classes.val[1]),
                                      vminq_u8(classes.val[2], classes.val[3]));
    if (vminvq_u8(least) == 0) return false;
    const uint8x16_t sum = vaddq_u8(vaddq_u8(classes.val[0], classes.val[1]),
                                    vaddq_u8(classes.val[2], classes.val[3]));
    counts = vaddq_u8(counts, vandq_u8(sum, vdupq_n_u8(0x0F)));
    return true;
  }
  static std::size_t digitsIn(uint8x16_t counts) { return vaddlvq_u8(counts); }
};

// The white-space squeeze: digits are gathered, without the white space between them, in a
// register, and each 16 of them become 8 bytes. 16 units at a time: a run of digits is taken
// whole, 16 units with one white-space unit by one lookup, other units 8 at a time, squeezed by
// a lookup of their digit mask's row. Everything stays in registers, so no load waits for a
// store it overlaps.
struct SqueezeRows {
  std::uint8_t lanes[256][8];  // the digit lanes of each mask first, in order; then none (0x80)
  std::uint8_t count[256];     // how many digit lanes each mask has
};
constexpr SqueezeRows kSqueeze = [] {
  SqueezeRows rows{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    unsigned kept = 0;
    for (unsigned lane = 0; lane < 8; ++lane) {
      if ((mask >> lane & 1) != 0) rows.lanes[mask][kept++] = static_cast<std::uint8_t>(lane);
    }
    rows.count[mask] = static_cast<std::uint8_t>(kept);
    for (unsigned lane = kept; lane < 8; ++lane)
      rows.lanes[mask][lane] = 0x80;
  }
  return rows;
}();

// The digit lanes of characters of a scanned text, which holds digits and white space only:
// white space is at most ' ', every digit above '/'.
uint8x16_t digitLanes(uint8x16_t chars) {
  return vcgtq_u8(chars, vdupq_n_u8('/'));
}
// One bit per lane of 16 lanes that are all ones or all zeros, lane 0 lowest.
unsigned laneBits16(uint8x16_t lanes) {
  static constexpr std::uint8_t kBits[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                             1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t bits = vandq_u8(lanes, vld1q_u8(kBits));
  return vaddv_u8(vget_low_u8(bits)) | unsigned{vaddv_u8(vget_high_u8(bits))} << 8;
}
bool allSet(uint8x16_t lanes) {
  return vminvq_u8(lanes) == 0xFF;
}

constexpr std::uint8_t kLaneIndices[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The lanes of `chars` moved up by `shift` lanes (0 to 16), zeros below them.
uint8x16_t lanesUp(uint8x16_t chars, unsigned shift) {
  return vqtbl1q_u8(chars,
                    vsubq_u8(vld1q_u8(kLaneIndices), vdupq_n_u8(static_cast<std::uint8_t>(shift))));
}
// The lanes of `chars` moved down by `shift` lanes (0 to 16), zeros above them.
uint8x16_t lanesDown(uint8x16_t chars, unsigned shift) {
  return vqtbl1q_u8(chars,
                    vaddq_u8(vld1q_u8(kLaneIndices), vdupq_n_u8(static_cast<std::uint8_t>(shift))));
}

// The lanes of `chars` above `lane` moved down by one over it, zero in the top lane.
uint8x16_t withoutLane(uint8x16_t chars, unsigned lane) {
  const uint8x16_t lanes = vld1q_u8(kLaneIndices);
  const uint8x16_t above = vcgeq_u8(lanes, vdupq_n_u8(static_cast<std::uint8_t>(lane)));
  return vqtbl1q_u8(chars, vsubq_u8(lanes, above));
}

class SpacedDecoder {
 public:
  explicit SpacedDecoder(unsigned char* out) : out_(out) {}

  // Adds the digits of 16 characters; the output gets each 8 bytes once their digits are read.
  void add(uint8x16_t chars) {
    const unsigned digits = laneBits16(digitLanes(chars));
    if (digits == 0xFFFF) return gather(chars, 16);
    // One white-space unit, as in lines of digits: all 16 lanes squeezed at once.
    const unsigned others = ~digits & 0xFFFF;
    if ((others & (others - 1)) == 0) return gather(withoutLane(chars, lowestBit(others)), 15);
    const unsigned low = digits & 0xFF, high = digits >> 8;
    gather(vqtbl1q_u8(chars, squeezeOf(low, 0)), kSqueeze.count[low]);
    gather(vqtbl1q_u8(chars, squeezeOf(high, 8)), kSqueeze.count[high]);
  }

  bool empty() const { return count_ == 0; }

  // The high and the low digits of 16 pairs, straight into 16 bytes.
  void addPairs(uint8x16_t high, uint8x16_t low) {
    vst1q_u8(out_, Neon::valuesOf(high, low));
    out_ += 16;
  }

  // Adds 32 digits, two runs of 16, and writes 16 bytes: as many digits stay gathered.
  void addDigits(uint8x16_t first, uint8x16_t second) {
    const uint8x16_t low = vorrq_u8(gathered_, lanesUp(first, count_));
    const uint8x16_t high = vorrq_u8(lanesDown(first, 16 - count_), lanesUp(second, count_));
    gathered_ = lanesDown(second, 16 - count_);
    addPairs(vuzp1q_u8(low, high), vuzp2q_u8(low, high));
  }

  // Decodes the digits still gathered and those of the last units, fewer than 16.
  template <class Unit>
  void finish(const Unit* text, std::size_t length) {
    char rest[32];
    vst1q_u8(reinterpret_cast<std::uint8_t*>(rest), gathered_);
    std::size_t count = count_;
    for (std::size_t at = 0; at < length; ++at) {
      const unsigned code = codeOf(unitAt(text, at));
      if (code > '/') rest[count++] = static_cast<char>(code);
    }
    kernels::decode(rest, count / 2, out_);
  }

 private:
  // The lookup that squeezes the 8 lanes from `first` on by their digit mask, picking nothing
  // above them.
  static uint8x16_t squeezeOf(unsigned mask, unsigned first) {
    const uint8x8_t lanes =
        vadd_u8(vld1_u8(kSqueeze.lanes[mask]), vdup_n_u8(static_cast<std::uint8_t>(first)));
    return vcombine_u8(lanes, vdup_n_u8(0x80));
  }
  // Appends `count` digits, the low lanes of `digits` (the others zero), to those gathered.
  void gather(uint8x16_t digits, unsigned count) {
    const uint8x16_t joined = vorrq_u8(gathered_, lanesUp(digits, count_));
    if (count_ + count < 16) {
      gathered_ = joined;
      count_ += count;
      return;
    }
    const uint8x16_t pairs = vuzp1q_u8(joined, joined), lows = vuzp2q_u8(joined, joined);
    vst1_u8(out_, Neon::valuesOf(vget_low_u8(pairs), vget_low_u8(lows)));
    out_ += 8;
    gathered_ = lanesDown(digits, 16 - count_);
    count_ = count_ + count - 16;
  }

  uint8x16_t gathered_ = vdupq_n_u8(0);  // count_ digits, fewer than 16, in the low lanes
  unsigned count_ = 0;
  unsigned char* out_;
};

// 16 pairs followed each by one unit, "AB CD ... ", as their high digits, low digits and the
// units between them.
void loadTriples(const char* text, uint8x16x3_t& triples) {
  triples = vld3q_u8(reinterpret_cast<const std::uint8_t*>(text));
}
void loadTriples(const Wide* text, uint8x16x3_t& triples) {
  const uint16x8x3_t first = vld3q_u16(text), second = vld3q_u16(text + 24);
  for (int part = 0; part < 3; ++part)
    triples.val[part] = vcombine_u8(vmovn_u16(first.val[part]), vmovn_u16(second.val[part]));
}

// Reads each 16 units before the bytes of their digits are written, and writes no byte before
// both its digits are read: the output may be the text's own memory or start before it. A
// scanned text's wide units are all below 0x100, so the narrowing loads keep them whole.
template <class Unit>
void decodeSpacedChunks(const Unit* text, std::size_t length, unsigned char* out) {
  SpacedDecoder decoder(out);
  std::size_t at = 0;
  while (at + 16 <= length) {
    if (decoder.empty() && at + 48 <= length) {
      uint8x16x3_t triples;
      loadTriples(text + at, triples);
      const uint8x16_t pairs = vandq_u8(digitLanes(triples.val[0]), digitLanes(triples.val[1]));
      if (allSet(vbicq_u8(pairs, digitLanes(triples.val[2])))) {
        decoder.addPairs(triples.val[0], triples.val[1]);
        at += 48;
        continue;
      }
    }
    const uint8x16_t chars = Neon::load(text + at);
    if (at + 32 <= length && allSet(digitLanes(chars))) {
      const uint8x16_t second = Neon::load(text + at + 16);
      if (allSet(digitLanes(second))) {
        decoder.addDigits(chars, second);
        at += 32;
        continue;
      }
    }
    decoder.add(chars);
    at += 16;
  }
  decoder.finish(text + at, length - at);
}

constexpr Kernels kNeon = {
    Neon::kName,
    neon::encode<char>,
    neon::encode<Wide>,
    neon::encodeSpaced<char>,
    neon::encodeSpaced<Wide>,
    scanBlocks<Neon, char>,
    scanBlocks<Neon, Wide>,
    neon::decode<char>,
    neon::decode<Wide>,
    encodeDigits<char>,
    encodeDigits<Wide>,
    encodeSpacedDigits<char>,
    encodeSpacedDigits<Wide>,
    findNotDigitBlocks<NeonText, char>,
    findNotDigitBlocks<NeonText, Wide>,
    countDigitBlocks<NeonText, char>,
    countDigitBlocks<NeonText, Wide>,
    scanSpacedBlocks<NeonText, char>,
    scanSpacedBlocks<NeonText, Wide>,
    decodeSpacedChunks<char>,
    decodeSpacedChunks<Wide>,
};

}  // namespace

const Kernels* neonKernels() noexcept {
  return &kNeon;
}

}  // namespace byteconv::kernels

#else

namespace byteconv::kernels {

const Kernels* neonKernels() noexcept {
  return nullptr;
}

}  // namespace byteconv::kernels

#endif
