// The loops every vector kernel shares: whole blocks go to the instruction set's primitives,
// the rest to a narrower table. Included only by the per-instruction-set sources, each
// instantiating the loops with its own (internal) primitives type, so code built for one
// instruction set never ends up shared with another.
//
// An instruction set supplies tail(), the table that finishes what its blocks leave (a narrower
// vector table, so short remainders stay fast, or the scalar one), and for Unit = char and Wide:
//   kEncodeBytes, encodeBlock(bytes, out), encodeSpacedBlock(bytes, out)
//   kDecodePairs, decodeBlock(digits, out)
//   kScanUnits, allDigits(block), notDigitMask(block), zeroMask(block) on aligned blocks
#ifndef BYTECONV_KERNELS_BLOCK_LOOPS_H
#define BYTECONV_KERNELS_BLOCK_LOOPS_H

#include <cstddef>
#include <cstdint>

#include "kernels/kernels.h"

// Marks the functions whose aligned loads may read outside the text's object (see scanBlocks).
// Their load helpers are forced inline, so they are checked where other kernels use them and
// left alone only inside these functions.
#if defined(__clang__) || defined(__GNUC__)
#define BYTECONV_READS_WHOLE_BLOCKS __attribute__((no_sanitize_address))
#define BYTECONV_LOAD_HELPER inline __attribute__((always_inline))
#else
#define BYTECONV_READS_WHOLE_BLOCKS
#define BYTECONV_LOAD_HELPER inline
#endif

namespace byteconv::kernels {

template <class Isa, class Unit>
void encodeBlocks(const unsigned char* bytes, std::size_t count, Unit* out) {
  std::size_t done = 0;
  for (; count - done >= Isa::kEncodeBytes; done += Isa::kEncodeBytes) {
    Isa::encodeBlock(bytes + done, out + 2 * done);
  }
  encodeOf(Isa::tail(), out)(bytes + done, count - done, out + 2 * done);
}

// A block is followed by its separator, so the last byte always goes to the scalar tail, which
// writes no separator after it.
template <class Isa, class Unit>
void encodeSpacedBlocks(const unsigned char* bytes, std::size_t count, Unit* out) {
  std::size_t done = 0;
  for (; count - done > Isa::kEncodeBytes; done += Isa::kEncodeBytes) {
    Isa::encodeSpacedBlock(bytes + done, out + 3 * done);
  }
  encodeSpacedOf(Isa::tail(), out)(bytes + done, count - done, out + 3 * done);
}

template <class Isa, class Unit>
void decodeBlocks(const Unit* digits, std::size_t pairs, unsigned char* out) {
  std::size_t done = 0;
  for (; pairs - done >= Isa::kDecodePairs; done += Isa::kDecodePairs) {
    Isa::decodeBlock(digits + 2 * done, out + done);
  }
  decodeOf(Isa::tail(), digits)(digits + 2 * done, pairs - done, out + done);
}

// Reads the text in aligned blocks of kScanUnits units. A block never crosses a page boundary,
// so the units it holds beyond the terminator, or before the text's first unit, can be read
// without faulting; their bits are shifted out or lie past the terminator and are never used.
// Such reads fall outside the text's object, so sanitizers are told to leave this loop alone.
template <class Isa, class Unit>
BYTECONV_READS_WHOLE_BLOCKS bool scanBlocks(const Unit* text, std::size_t& length) {
  constexpr std::size_t kBlockBytes = Isa::kScanUnits * sizeof(Unit);
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  if (address % sizeof(Unit) != 0) return scanOf(scalarKernels(), text)(text, length);

  const std::size_t skip = (address % kBlockBytes) / sizeof(Unit);
  auto block = reinterpret_cast<const Unit*>(address - skip * sizeof(Unit));
  std::size_t position = 0;  // index in the text of the first unit of `block`, after the first
  std::uint64_t notDigit = Isa::notDigitMask(block) >> skip;
  std::size_t shift = skip;
  if (notDigit == 0) {
    position = Isa::kScanUnits - skip;
    shift = 0;
    for (block += Isa::kScanUnits; Isa::allDigits(block); block += Isa::kScanUnits) {
      position += Isa::kScanUnits;
    }
    notDigit = Isa::notDigitMask(block);
  }
  // The first unit that is no digit must be the terminator, at an even length.
  const unsigned first = static_cast<unsigned>(__builtin_ctzll(notDigit));
  if (((Isa::zeroMask(block) >> shift >> first) & 1) == 0) return false;
  if ((position + first) % 2 != 0) return false;
  length = position + first;
  return true;
}

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_BLOCK_LOOPS_H
