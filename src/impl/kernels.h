// SPDX-License-Identifier: MIT
// The bulk hex kernels behind the public members and C functions, one table per implementation.
//
// Every table computes exactly what the scalar definition (scalar.h) computes; vector tables
// only do it faster. Kernels trust their arguments: the members and C functions have checked
// pointers and sizes. Terminated texts, for the members:
//   encode:              2n digits of n bytes and a terminator (2n + 1 units)
//   encodeSpaced:        pairs separated by one space and a terminator (3n units, 1 when n is 0)
//   scan:                true when the text is a hex string, and then its length; reads only
//                        aligned blocks in the aligned groups (of at most a page) that hold the
//                        text's units, so never past a page it touches
//   decode:              n pairs of an already scanned hex string into n bytes (also the plain
//                        decode of length-delimited digits)
// Length-delimited texts, for the C functions, either case of digits:
//   encodeDigits:        2n digits of n bytes, no terminator
//   encodeSpacedDigits:  pairs of n >= 1 bytes with a space between them, 3n - 1 units
//   findNotDigit:        the index of the first unit that is no digit, or the length
//   countDigits:         how many units are digits
//   scanSpaced:          where a text stops being digits and white space, and its digits before
//   decodeSpaced:        the bytes of a scanned text with an even number of digits, white space
//                        skipped
#ifndef BYTECONV_KERNELS_KERNELS_H
#define BYTECONV_KERNELS_KERNELS_H

#include <cstddef>

#include "dispatch/registry.h"

namespace byteconv::kernels {

using Wide = unsigned short;

struct SpacedScan {
  std::size_t stop;    // the first unit that is neither a digit nor white space, or the length
  std::size_t digits;  // the digits before `stop`
};

struct Kernels {
  const char* name;
  void (*encode)(const unsigned char* bytes, std::size_t count, char* out);
  void (*encodeWide)(const unsigned char* bytes, std::size_t count, Wide* out);
  void (*encodeSpaced)(const unsigned char* bytes, std::size_t count, char* out);
  void (*encodeSpacedWide)(const unsigned char* bytes, std::size_t count, Wide* out);
  bool (*scan)(const char* text, std::size_t& length);
  bool (*scanWide)(const Wide* text, std::size_t& length);
  void (*decode)(const char* digits, std::size_t pairs, unsigned char* out);
  void (*decodeWide)(const Wide* digits, std::size_t pairs, unsigned char* out);
  void (*encodeDigits)(const unsigned char* bytes, std::size_t count, char* out, bool lower);
  void (*encodeDigitsWide)(const unsigned char* bytes, std::size_t count, Wide* out, bool lower);
  void (*encodeSpacedDigits)(const unsigned char* bytes, std::size_t count, char* out, bool lower);
  void (*encodeSpacedDigitsWide)(const unsigned char* bytes, std::size_t count, Wide* out,
                                 bool lower);
  std::size_t (*findNotDigit)(const char* text, std::size_t length);
  std::size_t (*findNotDigitWide)(const Wide* text, std::size_t length);
  std::size_t (*countDigits)(const char* text, std::size_t length);
  std::size_t (*countDigitsWide)(const Wide* text, std::size_t length);
  SpacedScan (*scanSpaced)(const char* text, std::size_t length);
  SpacedScan (*scanSpacedWide)(const Wide* text, std::size_t length);
  void (*decodeSpaced)(const char* text, std::size_t length, unsigned char* out);
  void (*decodeSpacedWide)(const Wide* text, std::size_t length, unsigned char* out);
};

// The scalar definition's table.
const Kernels& scalarKernels() noexcept;
// Its scans, for the vector scans to hand a text to in one jump.
bool scalarScan(const char* text, std::size_t& length) noexcept;
bool scalarScan(const Wide* text, std::size_t& length) noexcept;

// The kernels of long inputs that write with streaming (non-temporal) stores once their output,
// or for the decoders their text, passes `threshold` bytes. The tables pass the registry's
// streamingThreshold(); the tests pass small ones, to run the streaming paths on small inputs.
// Each implementation's, or null where it has none (dispatch/tables.h).
struct StreamingKernels {
  const char* name;
  void (*encode)(const unsigned char* bytes, std::size_t count, char* out, std::size_t threshold);
  void (*encodeWide)(const unsigned char* bytes, std::size_t count, Wide* out,
                     std::size_t threshold);
  void (*decode)(const char* digits, std::size_t pairs, unsigned char* out, std::size_t threshold);
  void (*decodeWide)(const Wide* digits, std::size_t pairs, unsigned char* out,
                     std::size_t threshold);
  void (*encodeDigits)(const unsigned char* bytes, std::size_t count, char* out, bool lower,
                       std::size_t threshold);
  void (*encodeDigitsWide)(const unsigned char* bytes, std::size_t count, Wide* out, bool lower,
                           std::size_t threshold);
};
// Tables of one kind, fastest last.
template <class Table>
struct TableList {
  const Table* tables[dispatch::kImplementations];
  std::size_t count;
};
// The distinct tables that `tableOf` gives for the implementations a CPU with `cpu` runs, in the
// registry's order; null ones left out.
template <class Table, class TableOf>
TableList<Table> tablesOn(dispatch::Features cpu, TableOf tableOf) {
  const dispatch::ImplementationList runnable = dispatch::runnableOn(cpu);
  TableList<Table> list{{}, 0};
  for (std::size_t at = 0; at < runnable.count; ++at) {
    const Table* table = tableOf(runnable.items[at]);
    if (table != nullptr && (list.count == 0 || list.tables[list.count - 1] != table))
      list.tables[list.count++] = table;
  }
  return list;
}
using KernelList = TableList<Kernels>;
// Every table the running CPU can execute, fastest last, and the one of the implementation the
// registry (dispatch/registry.h) picks for it.
KernelList supportedKernels() noexcept;
const Kernels& chosenKernels() noexcept;
// The streaming kernels the running CPU can execute, fastest last.
TableList<StreamingKernels> supportedStreamingKernels() noexcept;

// The fields of a table for one text unit, so width-generic code can pick them by type:
// encodeOf(table, out) is table.encode for a `char` text, table.encodeWide for a wide one. They
// have internal linkage: each source file, whatever instruction set it is built for, keeps its
// own copy, so the linker never hands code built for one instruction set to another.
#define BYTECONV_KERNEL_OF_UNIT(field)                        \
  template <class Unit>                                       \
  static inline auto field##Of(const Kernels& table, Unit*) { \
    if constexpr (sizeof(Unit) == 1) {                        \
      return table.field;                                     \
    } else {                                                  \
      return table.field##Wide;                               \
    }                                                         \
  }
BYTECONV_KERNEL_OF_UNIT(encode)
BYTECONV_KERNEL_OF_UNIT(encodeSpaced)
BYTECONV_KERNEL_OF_UNIT(scan)
BYTECONV_KERNEL_OF_UNIT(decode)
BYTECONV_KERNEL_OF_UNIT(encodeDigits)
BYTECONV_KERNEL_OF_UNIT(encodeSpacedDigits)
BYTECONV_KERNEL_OF_UNIT(findNotDigit)
BYTECONV_KERNEL_OF_UNIT(countDigits)
BYTECONV_KERNEL_OF_UNIT(scanSpaced)
BYTECONV_KERNEL_OF_UNIT(decodeSpaced)
#undef BYTECONV_KERNEL_OF_UNIT

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_KERNELS_H
