// SPDX-License-Identifier: MIT
// Advanced SIMD (NEON) kernels for 64-bit Arm: 16 bytes or 16 pairs per step, two steps per block.
// NEON is part of every AArch64 CPU, so these run without asking the CPU and are inlined into the
// members for short inputs, as SSE2 is on x86-64. The interleaving loads and stores do the work of
// byte shuffles: vst2q/vst3q/vst4q write digit pairs, spaced pairs and wide units in text order,
// vld2q/vld4q split a text into its high and its low digits. Included only where
// BYTECONV_NEON_BASELINE is set; everything here has internal linkage.
#ifndef BYTECONV_KERNELS_NEON_H
#define BYTECONV_KERNELS_NEON_H

#include <arm_neon.h>

#include <array>
#include <cstdint>

#include "dispatch/tables.h"
#include "impl/generic/block_loops.h"
#include "impl/scalar/scalar.h"

namespace byteconv::kernels {

namespace {

struct Neon {
  static constexpr const char* kName = "neon";
  static constexpr bool kCountsBits = true;
  static constexpr std::size_t kEncodeBytes = 32;
  static constexpr std::size_t kSpacedBytes = 32;
  static constexpr std::size_t kDecodePairs = 32;
  static constexpr std::size_t kScanUnits = 64;
  using Tail = Scalar;

  // The 16 digit characters that nibbles are looked up in; the members' encoders take uppercase.
  static uint8x16_t digitTable(bool lower = false) {
    return vld1q_u8(
        reinterpret_cast<const std::uint8_t*>(lower ? kLowerHexDigits : kUpperHexDigits));
  }

  // The digit characters of the high and of the low nibbles of `bytes`, in 8 or 16 lanes.
  template <class Bytes>
  static void digitsOf(Bytes bytes, uint8x16_t table, Bytes& high, Bytes& low) {
    if constexpr (sizeof(Bytes) == 16) {
      high = vqtbl1q_u8(table, vshrq_n_u8(bytes, 4));
      low = vqtbl1q_u8(table, vandq_u8(bytes, vdupq_n_u8(0x0F)));
    } else {
      high = vqtbl1_u8(table, vshr_n_u8(bytes, 4));
      low = vqtbl1_u8(table, vand_u8(bytes, vdup_n_u8(0x0F)));
    }
  }

  // The pairs of 16 or 8 digit vectors in text order: 32 or 16 units.
  static void storePairs(char* out, uint8x16_t high, uint8x16_t low) {
    const uint8x16x2_t pairs = {{high, low}};
    vst2q_u8(reinterpret_cast<std::uint8_t*>(out), pairs);
  }
  static void storePairs(char* out, uint8x8_t high, uint8x8_t low) {
    const uint8x8x2_t pairs = {{high, low}};
    vst2_u8(reinterpret_cast<std::uint8_t*>(out), pairs);
  }
  // A wide digit is its character and a zero byte (little-endian).
  static void storePairs(Wide* out, uint8x16_t high, uint8x16_t low) {
    const uint8x16_t zero = vdupq_n_u8(0);
    const uint8x16x4_t units = {{high, zero, low, zero}};
    vst4q_u8(reinterpret_cast<std::uint8_t*>(out), units);
  }
  static void storePairs(Wide* out, uint8x8_t high, uint8x8_t low) {
    const uint8x8_t zero = vdup_n_u8(0);
    const uint8x8x4_t units = {{high, zero, low, zero}};
    vst4_u8(reinterpret_cast<std::uint8_t*>(out), units);
  }

  // "HL " for each of 16 or 8 pairs: 48 or 24 units, a separator after the last pair too.
  static void storeSpaced(char* out, uint8x16_t high, uint8x16_t low) {
    const uint8x16x3_t spaced = {{high, low, vdupq_n_u8(' ')}};
    vst3q_u8(reinterpret_cast<std::uint8_t*>(out), spaced);
  }
  static void storeSpaced(char* out, uint8x8_t high, uint8x8_t low) {
    const uint8x8x3_t spaced = {{high, low, vdup_n_u8(' ')}};
    vst3_u8(reinterpret_cast<std::uint8_t*>(out), spaced);
  }
  static void storeSpaced(Wide* out, uint8x16_t high, uint8x16_t low) {
    storeSpaced(out, vget_low_u8(high), vget_low_u8(low));
    storeSpaced(out + 24, vget_high_u8(high), vget_high_u8(low));
  }
  static void storeSpaced(Wide* out, uint8x8_t high, uint8x8_t low) {
    const uint16x8x3_t spaced = {{vmovl_u8(high), vmovl_u8(low), vdupq_n_u16(' ')}};
    vst3q_u16(out, spaced);
  }

  // The digits of `count` bytes (8 or 16) at `bytes`, written by `store` at `out`.
  template <std::size_t kCount, class Unit, class Store>
  static void encodeStep(const unsigned char* bytes, Unit* out, Store store,
                         uint8x16_t table = digitTable()) {
    if constexpr (kCount == 16) {
      uint8x16_t high, low;
      digitsOf(vld1q_u8(bytes), table, high, low);
      store(out, high, low);
    } else {
      uint8x8_t high, low;
      digitsOf(vld1_u8(bytes), table, high, low);
      store(out, high, low);
    }
  }
  template <class Unit>
  static void encodeBlock(const unsigned char* bytes, Unit* out, uint8x16_t table = digitTable()) {
    encodeStep<16>(bytes, out, storePairsOf<Unit, uint8x16_t>, table);
    encodeStep<16>(bytes + 16, out + 32, storePairsOf<Unit, uint8x16_t>, table);
  }
  template <class Unit>
  static void encodeSpacedBlock(const unsigned char* bytes, Unit* out,
                                uint8x16_t table = digitTable()) {
    encodeStep<16>(bytes, out, storeSpacedOf<Unit, uint8x16_t>, table);
    encodeStep<16>(bytes + 16, out + 48, storeSpacedOf<Unit, uint8x16_t>, table);
  }
  template <class Unit, class Digits>
  static void storePairsOf(Unit* out, Digits high, Digits low) {
    storePairs(out, high, low);
  }
  template <class Unit, class Digits>
  static void storeSpacedOf(Unit* out, Digits high, Digits low) {
    storeSpaced(out, high, low);
  }

  // A digit character's value in its low four bits, all that the shift-insert below keeps: a
  // decimal digit has its value there, a letter of either case 9 less (mod 16), and only letters
  // have bit 6 set.
  static uint8x16_t nibblesOf(uint8x16_t digits) {
    return vmlaq_u8(digits, vshrq_n_u8(digits, 6), vdupq_n_u8(9));
  }
  static uint8x8_t nibblesOf(uint8x8_t digits) {
    return vmla_u8(digits, vshr_n_u8(digits, 6), vdup_n_u8(9));
  }
  // Each byte of high and low digit characters (16 or 8 lanes): high * 16 + low.
  static uint8x16_t valuesOf(uint8x16_t high, uint8x16_t low) {
    return vsliq_n_u8(nibblesOf(low), nibblesOf(high), 4);
  }
  static uint8x8_t valuesOf(uint8x8_t high, uint8x8_t low) {
    return vsli_n_u8(nibblesOf(low), nibblesOf(high), 4);
  }
  // The bytes of 16 pairs. A wide text is split into its units' bytes, four ways: the high
  // digits, zeros, the low digits, zeros.
  static uint8x16_t decodeStep(const char* digits) {
    const uint8x16x2_t split = vld2q_u8(reinterpret_cast<const std::uint8_t*>(digits));
    return valuesOf(split.val[0], split.val[1]);
  }
  static uint8x16_t decodeStep(const Wide* digits) {
    const uint8x16x4_t split = vld4q_u8(reinterpret_cast<const std::uint8_t*>(digits));
    return valuesOf(split.val[0], split.val[2]);
  }
  // The bytes of 8 pairs.
  static uint8x8_t decodeHalfStep(const char* digits) {
    const uint8x8x2_t split = vld2_u8(reinterpret_cast<const std::uint8_t*>(digits));
    return valuesOf(split.val[0], split.val[1]);
  }
  static uint8x8_t decodeHalfStep(const Wide* digits) {
    const uint8x8x4_t split = vld4_u8(reinterpret_cast<const std::uint8_t*>(digits));
    return valuesOf(split.val[0], split.val[2]);
  }
  template <class Unit>
  static uint8x16x2_t decodeValues(const Unit* digits) {
    return {{decodeStep(digits), decodeStep(digits + 32)}};
  }
  static void storeBytes(unsigned char* out, uint8x16x2_t bytes) {
    vst1q_u8(out, bytes.val[0]);
    vst1q_u8(out + 16, bytes.val[1]);
  }

  // 16 units as 16 characters; a wide unit above 0xFF becomes 0xFF (a saturating narrow), never
  // a digit or zero.
  BYTECONV_LOAD_HELPER static uint8x16_t load(const char* in) {
    return vld1q_u8(reinterpret_cast<const std::uint8_t*>(in));
  }
  BYTECONV_LOAD_HELPER static uint8x16_t load(const Wide* in) {
    return vcombine_u8(vqmovn_u16(vld1q_u16(in)), vqmovn_u16(vld1q_u16(in + 8)));
  }

  // 0xFF in the lanes of hex digits, zero in all others: a character less '0' indexes the 64
  // units from '0' to 'o', and characters below '0' wrap beyond them, where the lookup gives zero.
  static constexpr std::array<std::uint8_t, 64> kDigitLanes = [] {
    std::array<std::uint8_t, 64> lanes{};
    for (unsigned offset = 0; offset < lanes.size(); ++offset)
      lanes[offset] = nibbleOf('0' + offset) == kNotHexDigit ? 0 : 0xFF;
    return lanes;
  }();
  static uint8x16_t digitLanes(uint8x16_t chars) {
    return vqtbl4q_u8(vld1q_u8_x4(kDigitLanes.data()), vsubq_u8(chars, vdupq_n_u8('0')));
  }
  template <class Unit>
  BYTECONV_READS_WHOLE_BLOCKS static uint8x16x4_t digitLanes(const Unit* block) {
    return {{digitLanes(load(block)), digitLanes(load(block + 16)), digitLanes(load(block + 32)),
             digitLanes(load(block + 48))}};
  }
  // One bit per lane of four vectors whose lanes are all ones or all zeros, lane 0 lowest: each
  // lane keeps its bit of a byte, and pairwise additions gather each 8 lanes' bits into a byte.
  static std::uint64_t laneBits(uint8x16x4_t lanes) {
    static constexpr std::uint8_t kBits[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                               1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t bits = vld1q_u8(kBits);
    const uint8x16_t first = vpaddq_u8(vandq_u8(lanes.val[0], bits), vandq_u8(lanes.val[1], bits));
    const uint8x16_t second = vpaddq_u8(vandq_u8(lanes.val[2], bits), vandq_u8(lanes.val[3], bits));
    const uint8x16_t gathered = vpaddq_u8(first, second);
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(gathered, gathered)), 0);
  }

  template <class Unit>
  BYTECONV_READS_WHOLE_BLOCKS static bool allDigits(const Unit* block) {
    const uint8x16x4_t lanes = digitLanes(block);
    const uint8x16_t all =
        vandq_u8(vandq_u8(lanes.val[0], lanes.val[1]), vandq_u8(lanes.val[2], lanes.val[3]));
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpminq_u8(all, all)), 0) == ~std::uint64_t{0};
  }
  template <class Unit>
  BYTECONV_READS_WHOLE_BLOCKS static std::uint64_t notDigitMask(const Unit* block) {
    const uint8x16x4_t lanes = digitLanes(block);
    return laneBits({{vceqzq_u8(lanes.val[0]), vceqzq_u8(lanes.val[1]), vceqzq_u8(lanes.val[2]),
                      vceqzq_u8(lanes.val[3])}});
  }
  template <class Unit>
  BYTECONV_READS_WHOLE_BLOCKS static std::uint64_t zeroMask(const Unit* block) {
    return laneBits({{vceqzq_u8(load(block)), vceqzq_u8(load(block + 16)),
                      vceqzq_u8(load(block + 32)), vceqzq_u8(load(block + 48))}});
  }
};

// The entry points of the NEON table, each covering every length; the members call them directly
// up to the limits below, so short inputs pay no call through a table. Below one block they take
// one or two steps of 8 or 16 that overlap in the middle (both computed before either is stored),
// below 8 the scalar definition.
namespace neon {

constexpr std::size_t kEncodeBytes = Neon::kEncodeBytes - 1;
constexpr std::size_t kSpacedBytes = Neon::kSpacedBytes - 1;
constexpr std::size_t kDecodePairs = Neon::kDecodePairs - 1;

// The first and the last kStep bytes of 8 to 2 * kStep bytes, each stored by `store`, which
// writes kWidth units a byte.
template <std::size_t kStep, std::size_t kWidth, class Unit, class Store>
void encodeTwoSteps(const unsigned char* bytes, std::size_t count, Unit* out, Store store,
                    uint8x16_t table = Neon::digitTable()) {
  Neon::encodeStep<kStep>(bytes, out, store, table);
  Neon::encodeStep<kStep>(bytes + count - kStep, out + kWidth * (count - kStep), store, table);
}

template <class Unit>
void encode(const unsigned char* bytes, std::size_t count, Unit* out) {
  constexpr auto store = Neon::storePairsOf<Unit, uint8x16_t>;
  constexpr auto storeHalf = Neon::storePairsOf<Unit, uint8x8_t>;
  if (count < 8) return kernels::encode(bytes, count, out);
  if (count >= Neon::kEncodeBytes) return encodeBlocks<Neon>(bytes, count, out);
  if (count < 16) {
    encodeTwoSteps<8, 2>(bytes, count, out, storeHalf);
  } else {
    encodeTwoSteps<16, 2>(bytes, count, out, store);
  }
  putUnit(out, 2 * count, 0);
}

template <class Unit>
void encodeSpaced(const unsigned char* bytes, std::size_t count, Unit* out) {
  constexpr auto store = Neon::storeSpacedOf<Unit, uint8x16_t>;
  constexpr auto storeHalf = Neon::storeSpacedOf<Unit, uint8x8_t>;
  if (count < 8) return kernels::encodeSpaced(bytes, count, out);
  if (count >= Neon::kSpacedBytes) return encodeSpacedBlocks<Neon>(bytes, count, out);
  if (count < 16) {
    encodeTwoSteps<8, 3>(bytes, count, out, storeHalf);
  } else {
    encodeTwoSteps<16, 3>(bytes, count, out, store);
  }
  putUnit(out, 3 * count - 1, 0);
}

// The output may be the text's own memory or start before it: both steps read before either
// stores.
template <class Unit>
void decode(const Unit* digits, std::size_t pairs, unsigned char* out) {
  if (pairs < 8) return kernels::decode(digits, pairs, out);
  if (pairs >= Neon::kDecodePairs) return decodeBlocks<Neon>(digits, pairs, out);
  if (pairs < 16) {
    const uint8x8_t first = Neon::decodeHalfStep(digits);
    const uint8x8_t last = Neon::decodeHalfStep(digits + 2 * (pairs - 8));
    vst1_u8(out, first);
    vst1_u8(out + pairs - 8, last);
  } else {
    const uint8x16_t first = Neon::decodeStep(digits);
    const uint8x16_t last = Neon::decodeStep(digits + 2 * (pairs - 16));
    vst1q_u8(out, first);
    vst1q_u8(out + pairs - 16, last);
  }
}

}  // namespace neon

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_NEON_H
