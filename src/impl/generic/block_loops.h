// SPDX-License-Identifier: MIT
// The loops every vector kernel shares: blocks go to the instruction set's primitives, inputs
// shorter than a block to the same loop instantiated for a narrower primitives type. Included only
// by the per-instruction-set sources, each instantiating the loops with its own (internal)
// primitives types, so code built for one instruction set never ends up shared with another.
//
// An instruction set supplies kName (its table's name), Tail, the primitives type of inputs
// shorter than one block (a narrower vector one, so short inputs stay fast, or Scalar, for which
// each loop is the scalar definition), and for Unit = char and Wide:
//   kEncodeBytes, encodeBlock(bytes, out), kSpacedBytes, encodeSpacedBlock(bytes, out)
//   kDecodePairs, decodeValues(digits) (the bytes of kDecodePairs pairs), storeBytes(out, bytes)
//   kScanUnits, allDigits(block), notDigitMask(block), zeroMask(block) on aligned blocks
// and, where it has streaming (non-temporal) stores, for the outputs past the registry's
// streamingThreshold(): encodeBlock<true>(bytes, out, table) and storeBytes<true>(out, bytes),
// which store to aligned addresses only, digitTable(lower), and fence(), which orders those
// stores before the kernel returns. Optional, where an instruction set has them:
//   kGroupBlocks, allDigitsInGroup(block): kGroupBlocks aligned blocks tested at once, for the C
//     interface's search of long narrow texts (findNotDigitInGroups)
//   kScansInGroups: the members' scan tests such groups too (scanGroupsFromBlock)
//   kStreamsOwnDecode, decodeStreamed(digits, pairs, out): its own loop of the streamed decode
#ifndef BYTECONV_KERNELS_BLOCK_LOOPS_H
#define BYTECONV_KERNELS_BLOCK_LOOPS_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "dispatch/checking_tools.h"
#include "dispatch/registry.h"
#include "impl/kernels.h"
#include "impl/scalar/scalar.h"

// Marks the functions whose aligned loads may read outside the text's object (see scanBlocks).
// Their load helpers are forced inline, so they are checked where other kernels use them and
// left alone only inside these functions. The scans' block tests (allDigits, notDigitMask,
// allDigitsInGroup) carry the mark themselves, so the C interface's search, whose blocks lie
// inside its text, goes unchecked by the sanitizers too: the tests put its texts against
// inaccessible pages instead.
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

// Whether the loops instantiated for `Isa` are the scalar definition's (scalar.h), the last Tail.
template <class Isa>
constexpr bool kIsScalar = std::is_same_v<Isa, Scalar>;

// Calls `visit` with the start of each block of kBlock items that together cover [0, count),
// for a count of at least kBlock. The last block may overlap the one before it: overlapping
// blocks write the same units, so no scalar remainder is needed.
template <std::size_t kBlock, class Visit>
void forEachBlock(std::size_t count, Visit visit) {
  for (std::size_t done = 0; done < count; done += kBlock) {
    visit(count - done < kBlock ? count - kBlock : done);
  }
}

// Outputs and texts below this many bytes always take the loops of cached data: at these sizes
// they fit a cache level of any CPU the library runs on, and the threshold is not asked for.
constexpr std::size_t kStreamingFloor = std::size_t{1} << 20;

// The loops of outputs past the floor are kept out of line, so that the loops of cached data
// save no registers for the call of the threshold they do not make.
#if defined(__GNUC__)
#define BYTECONV_PAST_FLOOR __attribute__((noinline))
#else
#define BYTECONV_PAST_FLOOR
#endif

template <class Isa, class = void>
struct HasStreamingStores : std::false_type {};
template <class Isa>
struct HasStreamingStores<Isa, std::void_t<decltype(&Isa::fence)>> : std::true_type {};

// Whether `bytes` bytes pass `threshold`, and the instruction set can stream them.
template <class Isa>
bool streams(std::size_t bytes, std::size_t threshold) {
  return HasStreamingStores<Isa>::value && bytes > threshold;
}
// The same for an encoder's output, whose every byte's two units must be able to start a line.
template <class Isa, class Unit>
bool streamsDigits(const Unit* out, std::size_t count, std::size_t threshold) {
  return streams<Isa>(2 * count * sizeof(Unit), threshold) &&
         reinterpret_cast<std::uintptr_t>(out) % (2 * sizeof(Unit)) == 0;
}

// Where the first whole cache line of an output starts: `units` units of `unitBytes` bytes
// each from `out`, which is a multiple of `unitBytes`.
inline std::size_t unitsToLine(const void* out, std::size_t unitBytes) {
  constexpr std::size_t kLine = 64;
  const auto address = reinterpret_cast<std::uintptr_t>(out);
  return (kLine - address % kLine) % kLine / unitBytes;
}

// Calls `stream` with the start of each block of kBlock items from `start` on that lies wholly
// inside [0, count), and `plain` with blocks covering the items before `start` and after the last
// of them, for a count of at least kBlock: a streaming loop's aligned middle and its two ends.
template <std::size_t kBlock, class Plain, class Stream>
void forEachLineBlock(std::size_t count, std::size_t start, Plain plain, Stream stream) {
  for (std::size_t head = 0; head < start; head += kBlock)
    plain(head < count - kBlock ? head : count - kBlock);
  std::size_t at = start;
  for (; at + kBlock <= count; at += kBlock)
    stream(at);
  if (at < count) plain(count - kBlock);
}

// Encodes with streaming stores from the first byte whose digits start a cache line, for a
// count of at least one block and an output aligned to its two units a byte.
template <class Isa, class Unit, class Table>
void encodeStreamed(const unsigned char* bytes, std::size_t count, Unit* out, Table table) {
  if constexpr (HasStreamingStores<Isa>::value) {
    forEachLineBlock<Isa::kEncodeBytes>(
        count, unitsToLine(out, 2 * sizeof(Unit)),
        [&](std::size_t at) { Isa::encodeBlock(bytes + at, out + 2 * at, table); },
        [&](std::size_t at) { Isa::template encodeBlock<true>(bytes + at, out + 2 * at, table); });
    Isa::fence();
  }
}

// Whole blocks are counted up, then the last one may overlap the one before it: with
// forEachBlock's choice of each block's start, the time of this loop depended on where the linker
// placed it. Inlined into each caller: out of line, its vector argument costs a call and a
// realigned stack.
template <class Isa, class Unit, class Table>
[[gnu::always_inline]] inline void encodeInCache(const unsigned char* bytes, std::size_t count,
                                                 Unit* out, Table table) {
  constexpr std::size_t kBlock = Isa::kEncodeBytes;
  std::size_t at = 0;
  for (; at + 2 * kBlock < count; at += 2 * kBlock) {
    Isa::encodeBlock(bytes + at, out + 2 * at, table);
    Isa::encodeBlock(bytes + at + kBlock, out + 2 * (at + kBlock), table);
  }
  if (at + kBlock < count) Isa::encodeBlock(bytes + at, out + 2 * at, table);
  Isa::encodeBlock(bytes + count - kBlock, out + 2 * (count - kBlock), table);
}

// The loops of cached data, declared for those below that take a threshold: they hand an input
// shorter than one block to the loop of cached data of Isa::Tail.
template <class Isa, class Unit>
void encodeBlocks(const unsigned char* bytes, std::size_t count, Unit* out);
template <class Isa, class Unit>
void encodeDigitBlocksStreamed(const unsigned char* bytes, std::size_t count, Unit* out,
                               bool lower);
template <class Isa, class Unit>
void decodeBlocks(const Unit* digits, std::size_t pairs, unsigned char* out);

// The members' encoder, its digits streamed where they pass `threshold` bytes.
template <class Isa, class Unit>
void encodeBlocks(const unsigned char* bytes, std::size_t count, Unit* out, std::size_t threshold) {
  if (count < Isa::kEncodeBytes) return encodeBlocks<typename Isa::Tail>(bytes, count, out);
  BYTECONV_NOTE_PATH(Isa);
  if (streamsDigits<Isa>(out, count, threshold)) {
    encodeStreamed<Isa>(bytes, count, out, Isa::digitTable(false));
  } else {
    encodeInCache<Isa>(bytes, count, out, Isa::digitTable(false));
  }
  putUnit(out, 2 * count, 0);
}

template <class Isa, class Unit>
BYTECONV_PAST_FLOOR void encodePastFloor(const unsigned char* bytes, std::size_t count, Unit* out) {
  encodeBlocks<Isa>(bytes, count, out, dispatch::streamingThreshold());
}
template <class Isa, class Unit>
void encodeBlocks(const unsigned char* bytes, std::size_t count, Unit* out) {
  if constexpr (kIsScalar<Isa>) {
    kernels::encode(bytes, count, out);
  } else {
    if (2 * count * sizeof(Unit) >= kStreamingFloor) return encodePastFloor<Isa>(bytes, count, out);
    if (count < Isa::kEncodeBytes) return encodeBlocks<typename Isa::Tail>(bytes, count, out);
    BYTECONV_NOTE_PATH(Isa);
    encodeInCache<Isa>(bytes, count, out, Isa::digitTable(false));
    putUnit(out, 2 * count, 0);
  }
}

// The C interface's encoder, either case of digits, on the members' loops (rather than
// text_loops.h's, which places each block by forEachBlock), its digits streamed where they pass
// `threshold` bytes.
template <class Isa, class Unit>
void encodeDigitBlocksAbove(const unsigned char* bytes, std::size_t count, Unit* out, bool lower,
                            std::size_t threshold) {
  if (count < Isa::kEncodeBytes) {
    return encodeDigitBlocksStreamed<typename Isa::Tail>(bytes, count, out, lower);
  }
  BYTECONV_NOTE_PATH(Isa);
  if (streamsDigits<Isa>(out, count, threshold)) {
    encodeStreamed<Isa>(bytes, count, out, Isa::digitTable(lower));
  } else {
    encodeInCache<Isa>(bytes, count, out, Isa::digitTable(lower));
  }
}
template <class Isa, class Unit>
BYTECONV_PAST_FLOOR void encodeDigitsPastFloor(const unsigned char* bytes, std::size_t count,
                                               Unit* out, bool lower) {
  encodeDigitBlocksAbove<Isa>(bytes, count, out, lower, dispatch::streamingThreshold());
}
template <class Isa, class Unit>
void encodeDigitBlocksStreamed(const unsigned char* bytes, std::size_t count, Unit* out,
                               bool lower) {
  if constexpr (kIsScalar<Isa>) {
    kernels::encodeDigits(bytes, count, out, lower);
  } else {
    if (2 * count * sizeof(Unit) >= kStreamingFloor)
      return encodeDigitsPastFloor<Isa>(bytes, count, out, lower);
    if (count < Isa::kEncodeBytes) {
      return encodeDigitBlocksStreamed<typename Isa::Tail>(bytes, count, out, lower);
    }
    BYTECONV_NOTE_PATH(Isa);
    encodeInCache<Isa>(bytes, count, out, Isa::digitTable(lower));
  }
}

// Each block writes a separator after its last pair; the terminator then replaces the one after
// the array's last pair.
template <class Isa, class Unit>
void encodeSpacedBlocks(const unsigned char* bytes, std::size_t count, Unit* out) {
  if constexpr (kIsScalar<Isa>) {
    kernels::encodeSpaced(bytes, count, out);
  } else {
    if (count < Isa::kSpacedBytes) return encodeSpacedBlocks<typename Isa::Tail>(bytes, count, out);
    BYTECONV_NOTE_PATH(Isa);
    forEachBlock<Isa::kSpacedBytes>(
        count, [&](std::size_t at) { Isa::encodeSpacedBlock(bytes + at, out + 3 * at); });
    putUnit(out, 3 * count - 1, 0);
  }
}

// The output may be the text's own memory, or start before it: each whole block reads its
// digits before it stores, and its bytes land no further than the digits it has read. The last,
// overlapping block would read digits that the block before it has overwritten, so its bytes are
// computed before any store and written last.
template <class Isa, class Unit>
void decodeInCache(const Unit* digits, std::size_t pairs, unsigned char* out) {
  constexpr std::size_t kBlock = Isa::kDecodePairs;
  const std::size_t last = pairs - kBlock;
  const auto lastBytes = Isa::decodeValues(digits + 2 * last);
  std::size_t at = 0;
  for (; at + kBlock <= pairs; at += kBlock)
    Isa::storeBytes(out + at, Isa::decodeValues(digits + 2 * at));
  if (at != pairs) Isa::storeBytes(out + last, lastBytes);
}

inline bool overlap(const void* first, std::size_t firstBytes, const void* second,
                    std::size_t secondBytes) {
  const auto a = reinterpret_cast<std::uintptr_t>(first);
  const auto b = reinterpret_cast<std::uintptr_t>(second);
  return a < b + secondBytes && b < a + firstBytes;
}

// Decodes with streaming stores from the first block whose byte starts a cache line, for an
// output apart from its text.
template <class Isa, class Unit>
void decodeStreamed(const Unit* digits, std::size_t pairs, unsigned char* out) {
  if constexpr (HasStreamingStores<Isa>::value) {
    forEachLineBlock<Isa::kDecodePairs>(
        pairs, unitsToLine(out, 1),
        [&](std::size_t at) { Isa::storeBytes(out + at, Isa::decodeValues(digits + 2 * at)); },
        [&](std::size_t at) {
          Isa::template storeBytes<true>(out + at, Isa::decodeValues(digits + 2 * at));
        });
    Isa::fence();
  }
}

// Whether the instruction set streams the decode by its own loop (kStreamsOwnDecode), which
// decodeStreamed() below then leaves to it.
template <class Isa, class = void>
struct HasOwnStreamedDecode : std::false_type {};
template <class Isa>
struct HasOwnStreamedDecode<Isa, std::enable_if_t<Isa::kStreamsOwnDecode>> : std::true_type {};

// The decode, streamed where its text passes `threshold` bytes and the output lies apart from it.
template <class Isa, class Unit>
void decodeBlocks(const Unit* digits, std::size_t pairs, unsigned char* out,
                  std::size_t threshold) {
  if (pairs < Isa::kDecodePairs) return decodeBlocks<typename Isa::Tail>(digits, pairs, out);
  BYTECONV_NOTE_PATH(Isa);
  if (streams<Isa>(2 * pairs * sizeof(Unit), threshold) &&
      !overlap(digits, 2 * pairs * sizeof(Unit), out, pairs)) {
    if constexpr (HasOwnStreamedDecode<Isa>::value) {
      return Isa::decodeStreamed(digits, pairs, out);
    } else {
      return decodeStreamed<Isa>(digits, pairs, out);
    }
  }
  decodeInCache<Isa>(digits, pairs, out);
}

template <class Isa, class Unit>
BYTECONV_PAST_FLOOR void decodePastFloor(const Unit* digits, std::size_t pairs,
                                         unsigned char* out) {
  decodeBlocks<Isa>(digits, pairs, out, dispatch::streamingThreshold());
}
template <class Isa, class Unit>
void decodeBlocks(const Unit* digits, std::size_t pairs, unsigned char* out) {
  if constexpr (kIsScalar<Isa>) {
    kernels::decode(digits, pairs, out);
  } else {
    if (2 * pairs * sizeof(Unit) >= kStreamingFloor) {
      return decodePastFloor<Isa>(digits, pairs, out);
    }
    if (pairs < Isa::kDecodePairs) return decodeBlocks<typename Isa::Tail>(digits, pairs, out);
    BYTECONV_NOTE_PATH(Isa);
    decodeInCache<Isa>(digits, pairs, out);
  }
}

// Whether the instruction set tests kGroupBlocks aligned blocks at once, allDigitsInGroup(block).
template <class Isa, class = void>
struct HasGroupScan : std::false_type {};
template <class Isa>
struct HasGroupScan<Isa, std::void_t<decltype(Isa::kGroupBlocks)>> : std::true_type {};

// The C interface's search for a unit that is no digit (`kRest`, text_loops.h), its long narrow
// texts first a group of blocks at a time where the instruction set tests groups: from the first
// cache line on, so that no load of a group is split across two lines.
template <class Isa, class Unit, std::size_t (*kRest)(const Unit*, std::size_t)>
std::size_t findNotDigitInGroups(const Unit* text, std::size_t length) {
  if constexpr (HasGroupScan<Isa>::value && sizeof(Unit) == 1) {
    constexpr std::size_t kGroup = Isa::kGroupBlocks * Isa::kScanUnits;
    if (length < 4 * kGroup) return kRest(text, length);
    // The units before the first cache line, in whole blocks that lie inside the text (the loop
    // of short texts would hand them to narrower blocks).
    std::size_t at = unitsToLine(text, 1);
    for (std::size_t block = 0; block < at; block += Isa::kScanUnits) {
      if (!Isa::allDigits(text + block))
        return block + static_cast<std::size_t>(__builtin_ctzll(Isa::notDigitMask(text + block)));
    }
    while (at + kGroup <= length && Isa::allDigitsInGroup(text + at))
      at += kGroup;
    return at + kRest(text + at, length - at);
  } else {
    return kRest(text, length);
  }
}

// The streaming kernels of an instruction set.
template <class Isa>
constexpr StreamingKernels streamingKernelsOf() {
  return {Isa::kName,
          encodeBlocks<Isa, char>,
          encodeBlocks<Isa, Wide>,
          decodeBlocks<Isa, char>,
          decodeBlocks<Isa, Wide>,
          encodeDigitBlocksAbove<Isa, char>,
          encodeDigitBlocksAbove<Isa, Wide>};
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

// endsText() for the first unit that is no digit in an aligned block, which holds one, whose first
// unit is the text's unit at `position`.
template <class Isa, class Unit>
BYTECONV_READS_WHOLE_BLOCKS bool endsBlockText(const Unit* block, std::size_t position,
                                               std::size_t& length) {
  const std::uint64_t notDigit = Isa::notDigitMask(block);
  return endsText(position, static_cast<unsigned>(__builtin_ctzll(notDigit)), Isa::zeroMask(block),
                  length);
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
  return endsBlockText<Isa>(block, position, length);
}

// The scan of an instruction set that tests a group of kGroupBlocks aligned blocks at once cheaply
// (allDigitsInGroup): the blocks before the first aligned group one at a time, then whole groups,
// then the blocks of the group that holds a unit that is no digit. A group is aligned to its own
// size, a power of two no larger than a page, so it never crosses a page boundary either; its
// blocks past the terminator are read but their lanes never used.
template <class Isa, class Unit>
BYTECONV_READS_WHOLE_BLOCKS bool scanGroupsFromBlock(const Unit* block, std::size_t position,
                                                     std::size_t& length) {
  constexpr std::size_t kGroupBytes = Isa::kGroupBlocks * Isa::kScanUnits * sizeof(Unit);
  static_assert((kGroupBytes & (kGroupBytes - 1)) == 0 && kGroupBytes <= 4096);
  const auto startsGroup = [](const Unit* at) {
    return reinterpret_cast<std::uintptr_t>(at) % kGroupBytes == 0;
  };
  for (; !startsGroup(block); block += Isa::kScanUnits, position += Isa::kScanUnits) {
    if (!Isa::allDigits(block)) return endsBlockText<Isa>(block, position, length);
  }
  while (Isa::allDigitsInGroup(block)) {
    block += Isa::kGroupBlocks * Isa::kScanUnits;
    position += Isa::kGroupBlocks * Isa::kScanUnits;
  }
  while (Isa::allDigits(block)) {
    block += Isa::kScanUnits;
    position += Isa::kScanUnits;
  }
  return endsBlockText<Isa>(block, position, length);
}

// Whether the members' scan tests groups of blocks (kScansInGroups), besides the C interface's
// search (HasGroupScan).
template <class Isa, class = void>
struct HasGroupedScan : std::false_type {};
template <class Isa>
struct HasGroupedScan<Isa, std::enable_if_t<Isa::kScansInGroups>> : std::true_type {};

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
  if (notDigit == 0) {
    if constexpr (HasGroupedScan<Isa>::value) {
      return scanGroupsFromBlock<Isa>(block + Isa::kScanUnits, Isa::kScanUnits - skip, length);
    } else {
      return scanFromBlock<Isa>(block + Isa::kScanUnits, Isa::kScanUnits - skip, length);
    }
  }
  return endsText(0, static_cast<unsigned>(__builtin_ctzll(notDigit)), Isa::zeroMask(block) >> skip,
                  length);
}

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_BLOCK_LOOPS_H
