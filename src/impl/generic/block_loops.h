// SPDX-License-Identifier: MIT
// The loops every vector kernel shares: blocks go to the instruction set's primitives, inputs
// shorter than a block to a narrower table. Included only by the per-instruction-set sources, each
// instantiating the loops with its own (internal) primitives type, so code built for one
// instruction set never ends up shared with another.
//
// An instruction set supplies kName (its table's name), tail(), the table for inputs shorter than
// one block (a narrower vector table, so short inputs stay fast, or the scalar one), and for Unit =
// char and Wide:
//   kEncodeBytes, encodeBlock(bytes, out), kSpacedBytes, encodeSpacedBlock(bytes, out)
//   kDecodePairs, decodeValues(digits) (the bytes of kDecodePairs pairs), storeBytes(out, bytes)
//   kScanUnits, allDigits(block), notDigitMask(block), zeroMask(block) on aligned blocks
#ifndef BYTECONV_KERNELS_BLOCK_LOOPS_H
#define BYTECONV_KERNELS_BLOCK_LOOPS_H

#include <cstddef>
#include <cstdint>

#include "dispatch/checking_tools.h"
#include "impl/kernels.h"
#include "impl/scalar/scalar.h"

// Marks the functions whose aligned loads may read outside the text's object (see scanBlocks).
// Their load helpers are forced inline, so they are checked where other kernels use them and
// left alone only inside these functions.
#if defined(__clang__) || defined(__GNUC__)
#define BYTECONV_READS_WHOLE_BLOCKS __attribute__((no_sanitize_address, no_sanitize_thread))
#define BYTECONV_LOAD_HELPER inline __attribute__((always_inline))
#else
#define BYTECONV_READS_WHOLE_BLOCKS
#define BYTECONV_LOAD_HELPER inline
#endif

// A build for the path tests (BYTECONV_PATH_PROBES, never shipped) tells a hook of the test
// program which table's block loop runs, so a test sees the path a member took; while no program
// defines the hook, and in every other build, nothing is done.
#if defined(BYTECONV_PATH_PROBES)
extern "C" __attribute__((weak, visibility("default"))) void byteconvKernelsRan(const char* table);
#define BYTECONV_NOTE_PATH(Isa) \
  (byteconvKernelsRan != nullptr ? byteconvKernelsRan(Isa::kName) : static_cast<void>(0))
#else
#define BYTECONV_NOTE_PATH(Isa) static_cast<void>(0)
#endif

namespace byteconv::kernels {

// Calls `visit` with the start of each block of kBlock items that together cover [0, count),
// for a count of at least kBlock. The last block may overlap the one before it: overlapping
// blocks write the same units, so no scalar remainder is needed.
template <std::size_t kBlock, class Visit>
void forEachBlock(std::size_t count, Visit visit) {
  for (std::size_t done = 0; done < count; done += kBlock) {
    visit(count - done < kBlock ? count - kBlock : done);
  }
}

// Inputs shorter than one block go to the narrower table. Whole blocks are counted up, then the
// last one may overlap the one before it: with forEachBlock's choice of each block's start, the
// time of this loop depended on where the linker placed it.
template <class Isa, class Unit>
void encodeBlocks(const unsigned char* bytes, std::size_t count, Unit* out) {
  constexpr std::size_t kBlock = Isa::kEncodeBytes;
  if (count < kBlock) return encodeOf(Isa::tail(), out)(bytes, count, out);
  BYTECONV_NOTE_PATH(Isa);
  std::size_t at = 0;
  for (; at + 2 * kBlock < count; at += 2 * kBlock) {
    Isa::encodeBlock(bytes + at, out + 2 * at);
    Isa::encodeBlock(bytes + at + kBlock, out + 2 * (at + kBlock));
  }
  if (at + kBlock < count) Isa::encodeBlock(bytes + at, out + 2 * at);
  Isa::encodeBlock(bytes + count - kBlock, out + 2 * (count - kBlock));
  putUnit(out, 2 * count, 0);
}

// Each block writes a separator after its last pair; the terminator then replaces the one after
// the array's last pair.
template <class Isa, class Unit>
void encodeSpacedBlocks(const unsigned char* bytes, std::size_t count, Unit* out) {
  if (count < Isa::kSpacedBytes) return encodeSpacedOf(Isa::tail(), out)(bytes, count, out);
  BYTECONV_NOTE_PATH(Isa);
  forEachBlock<Isa::kSpacedBytes>(
      count, [&](std::size_t at) { Isa::encodeSpacedBlock(bytes + at, out + 3 * at); });
  putUnit(out, 3 * count - 1, 0);
}

// The output may be the text's own memory, or start before it: each whole block reads its
// digits before it stores, and its bytes land no further than the digits it has read. The last,
// overlapping block would read digits that the block before it has overwritten, so its bytes are
// computed before any store and written last.
template <class Isa, class Unit>
void decodeBlocks(const Unit* digits, std::size_t pairs, unsigned char* out) {
  constexpr std::size_t kBlock = Isa::kDecodePairs;
  if (pairs < kBlock) return decodeOf(Isa::tail(), digits)(digits, pairs, out);
  BYTECONV_NOTE_PATH(Isa);
  const std::size_t last = pairs - kBlock;
  const auto lastBytes = Isa::decodeValues(digits + 2 * last);
  std::size_t at = 0;
  for (; at + kBlock <= pairs; at += kBlock)
    Isa::storeBytes(out + at, Isa::decodeValues(digits + 2 * at));
  if (at != pairs) Isa::storeBytes(out + last, lastBytes);
}

// Where a text's first unit that is no digit lies: `first` units after the unit at `position`,
// whose block's zero bits from that unit on are `zeros`. It must be the terminator, at an even
// length.
inline bool endsText(std::size_t position, unsigned first, std::uint64_t zeros,
                     std::size_t& length) {
  if (((zeros >> first) & 1) == 0 || (position + first) % 2 != 0) return false;
  length = position + first;
  return true;
}

// The scan from an aligned block on, when the `position` units of the text before it are digits.
template <class Isa, class Unit>
BYTECONV_READS_WHOLE_BLOCKS bool scanFromBlock(const Unit* block, std::size_t position,
                                               std::size_t& length) {
  // Two blocks an iteration, each read only once the one before it is all digits (so the text
  // reaches it): with one, the loop's speed followed where the linker placed it.
  while (Isa::allDigits(block)) {
    block += Isa::kScanUnits;
    position += Isa::kScanUnits;
    if (!Isa::allDigits(block)) break;
    block += Isa::kScanUnits;
    position += Isa::kScanUnits;
  }
  const std::uint64_t notDigit = Isa::notDigitMask(block);
  return endsText(position, static_cast<unsigned>(__builtin_ctzll(notDigit)), Isa::zeroMask(block),
                  length);
}

// Reads the text in aligned blocks of kScanUnits units. A block never crosses a page boundary,
// so the units it holds beyond the terminator, or before the text's first unit, can be read
// without faulting; their bits are shifted out or lie past the terminator and are never used.
// Such reads fall outside the text's object, so sanitizers are told to leave this loop alone, and
// under valgrind's access-checking tools the scalar scan runs instead.
template <class Isa, class Unit>
BYTECONV_READS_WHOLE_BLOCKS bool scanBlocks(const Unit* text, std::size_t& length) {
  constexpr std::size_t kBlockBytes = Isa::kScanUnits * sizeof(Unit);
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  if (address % sizeof(Unit) != 0 || runningUnderAccessChecker()) return scalarScan(text, length);
  BYTECONV_NOTE_PATH(Isa);

  const std::size_t skip = (address % kBlockBytes) / sizeof(Unit);
  auto block = reinterpret_cast<const Unit*>(address - skip * sizeof(Unit));
  const std::uint64_t notDigit = Isa::notDigitMask(block) >> skip;
  if (notDigit == 0)
    return scanFromBlock<Isa>(block + Isa::kScanUnits, Isa::kScanUnits - skip, length);
  return endsText(0, static_cast<unsigned>(__builtin_ctzll(notDigit)), Isa::zeroMask(block) >> skip,
                  length);
}

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_BLOCK_LOOPS_H
