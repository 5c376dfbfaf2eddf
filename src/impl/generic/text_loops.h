// SPDX-License-Identifier: MIT
// The loops of the C interface's vector kernels (kernels.h), written once over an instruction
// set's primitives as block_loops.h's are, for every architecture alike. Like block_loops.h,
// included only by the per-instruction-set sources, and everything here has internal linkage.
//
// Besides block_loops.h's primitives (Tail, the primitives type of inputs shorter than one block,
// among them) an instruction set supplies, for the encoders, digitTable(lower), encodeBlock() and
// encodeSpacedBlock() with the lookup table; for the scans allDigits(block), notDigitMask(block)
// and whiteSpaceMask(block), the lanes of kScanUnits units, and for the white-space scan's whole
// blocks noDigits(), countDigits(block, counts) (false, adding nothing, when a unit is neither
// digit nor white space; else the digits added to the lane counts), digitsIn(counts) and
// kCountRounds, the blocks whose digits the lane counts hold before they are summed; and
// kCountsBits, whether its build has an instruction that counts the set bits of a mask. The blocks
// of these loops lie wholly inside the text: the last one overlaps the one before it, and the
// lanes it shares with it are shifted out.
#ifndef BYTECONV_GENERIC_TEXT_LOOPS_H
#define BYTECONV_GENERIC_TEXT_LOOPS_H

#include <cstddef>
#include <cstdint>

#include "impl/generic/block_loops.h"
#include "impl/kernels.h"
#include "impl/scalar/scalar.h"

namespace byteconv::kernels {

namespace {

// Every byte but the last as a block's "HL " triples, then the last pair alone: the output ends
// with it, so no block writes past it.
template <class Isa, class Unit>
void encodeSpacedDigitBlocks(const unsigned char* bytes, std::size_t count, Unit* out, bool lower) {
  if constexpr (kIsScalar<Isa>) {
    kernels::encodeSpacedDigits(bytes, count, out, lower);
  } else {
    if (count - 1 < Isa::kSpacedBytes) {
      return encodeSpacedDigitBlocks<typename Isa::Tail>(bytes, count, out, lower);
    }
    BYTECONV_NOTE_PATH(Isa);
    const auto table = Isa::digitTable(lower);
    // Whole blocks counted up, then the last one, which may overlap the one before it.
    const std::size_t blocks = count - 1, last = blocks - Isa::kSpacedBytes;
    for (std::size_t at = 0; at < last; at += Isa::kSpacedBytes)
      Isa::encodeSpacedBlock(bytes + at, out + 3 * at, table);
    Isa::encodeSpacedBlock(bytes + last, out + 3 * last, table);
    // The last pair by its two units: a call of the scalar encoder there cost a short array as
    // much as a block.
    const auto& pair = (lower ? kLowerHexPairOf : kHexPairOf)[bytes[count - 1]];
    putUnit(out, 3 * (count - 1), static_cast<unsigned char>(pair[0]));
    putUnit(out, 3 * (count - 1) + 1, static_cast<unsigned char>(pair[1]));
  }
}

inline unsigned lowestBit(std::uint64_t mask) {
  return static_cast<unsigned>(__builtin_ctzll(mask));
}

// Set bits of a mask: the CPU's own count where the instruction set has one, else by halves
// (the compiler's builtin would call the runtime's count).
template <class Isa>
std::size_t bitCount(std::uint64_t mask) {
  if constexpr (Isa::kCountsBits) {
    return static_cast<std::size_t>(__builtin_popcountll(mask));
  } else {
    mask -= (mask >> 1) & 0x5555555555555555u;
    mask = (mask & 0x3333333333333333u) + ((mask >> 2) & 0x3333333333333333u);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::size_t>((mask * 0x0101010101010101u) >> 56);
  }
}

template <class Isa, class Unit>
std::size_t findNotDigitBlocks(const Unit* text, std::size_t length) {
  if constexpr (kIsScalar<Isa>) {
    return kernels::findNotDigit(text, length);
  } else {
    constexpr std::size_t kBlock = Isa::kScanUnits;
    if (length < kBlock) return findNotDigitBlocks<typename Isa::Tail>(text, length);
    BYTECONV_NOTE_PATH(Isa);
    std::size_t at = 0;
    for (; at + kBlock <= length; at += kBlock) {
      if (!Isa::allDigits(text + at)) return at + lowestBit(Isa::notDigitMask(text + at));
    }
    if (at == length) return length;
    const std::uint64_t rest =
        Isa::notDigitMask(text + length - kBlock) >> (kBlock - (length - at));
    return rest == 0 ? length : at + lowestBit(rest);
  }
}

// The digits of whole blocks, the last one overlapping the one before it with the lanes they share
// shifted out.
template <class Isa, class Unit>
std::size_t countDigitBlocks(const Unit* text, std::size_t length) {
  if constexpr (kIsScalar<Isa>) {
    return kernels::countDigits(text, length);
  } else {
    constexpr std::size_t kBlock = Isa::kScanUnits;
    if (length < kBlock) return countDigitBlocks<typename Isa::Tail>(text, length);
    BYTECONV_NOTE_PATH(Isa);
    std::size_t others = 0, at = 0;
    for (; at + kBlock <= length; at += kBlock)
      others += bitCount<Isa>(Isa::notDigitMask(text + at));
    if (at != length) {
      others +=
          bitCount<Isa>(Isa::notDigitMask(text + length - kBlock) >> (kBlock - (length - at)));
    }
    return length - others;
  }
}

// Adds the lanes of one block to `scan`, `lanes` of them from its `skip`th on; false when one is
// neither digit nor white space, `scan.stop` then being that lane.
template <class Isa, class Unit>
bool scanSpacedBlock(const Unit* block, unsigned skip, std::size_t lanes, SpacedScan& scan) {
  const std::uint64_t notDigit = Isa::notDigitMask(block) >> skip;
  const std::uint64_t bad = notDigit & ~(Isa::whiteSpaceMask(block) >> skip);
  const std::uint64_t inside = lanes == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << lanes) - 1;
  const std::uint64_t counted = bad == 0 ? inside : (std::uint64_t{1} << lowestBit(bad)) - 1;
  scan.digits += bitCount<Isa>(~notDigit & counted & inside);
  if (bad == 0) {
    scan.stop += lanes;
    return true;
  }
  scan.stop += lowestBit(bad);
  return false;
}

// Whole blocks are counted in vector registers, at most Isa::kCountRounds of them before the
// lane counts are summed; the block with a unit that is neither digit nor white space, and the
// last, overlapping one, by their masks.
template <class Isa, class Unit>
SpacedScan scanSpacedBlocks(const Unit* text, std::size_t length) {
  if constexpr (kIsScalar<Isa>) {
    return kernels::scanSpaced(text, length);
  } else {
    constexpr std::size_t kBlock = Isa::kScanUnits, kRound = Isa::kCountRounds;
    if (length < kBlock) return scanSpacedBlocks<typename Isa::Tail>(text, length);
    BYTECONV_NOTE_PATH(Isa);
    SpacedScan scan{0, 0};
    while (scan.stop + kBlock <= length) {
      auto counts = Isa::noDigits();
      std::size_t blocks = 0;
      for (; blocks < kRound && scan.stop + kBlock <= length; ++blocks, scan.stop += kBlock) {
        if (!Isa::countDigits(text + scan.stop, counts)) break;
      }
      scan.digits += Isa::digitsIn(counts);
      if (blocks < kRound && scan.stop + kBlock <= length) {
        scanSpacedBlock<Isa>(text + scan.stop, 0, kBlock, scan);
        return scan;
      }
    }
    const std::size_t rest = length - scan.stop;
    if (rest != 0) {
      scanSpacedBlock<Isa>(text + length - kBlock, unsigned(kBlock - rest), rest, scan);
    }
    return scan;
  }
}

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_GENERIC_TEXT_LOOPS_H
