// SPDX-License-Identifier: MIT
// The kernels of the C interface, one table per instruction set beside the members' tables:
// length-delimited texts, lowercase digits and white space skipped. Every table computes what
// the scalar definition (scalar.h) computes; a table may leave a field null, and the scalar
// definition then serves it. Kernels trust their arguments.
//   encode:        2n digits of n bytes, no terminator
//   encodeSpaced:  pairs of n >= 1 bytes with a space between them, 3n - 1 units
//   findNotDigit:  the index of the first unit that is no digit, or the length
//   scanSpaced:    where a text stops being digits and white space, and its digits before that
//   decodeSpaced:  the bytes of a scanned text with an even number of digits, white space skipped
// The plain decode of length-delimited digits is the members' decode (kernels.h).
#ifndef BYTECONV_KERNELS_TEXT_KERNELS_H
#define BYTECONV_KERNELS_TEXT_KERNELS_H

#include <cstddef>

#include "impl/kernels.h"
#include "impl/scalar/scalar.h"

namespace byteconv::kernels {

struct TextKernels {
  const char* name;
  void (*encode)(const unsigned char* bytes, std::size_t count, char* out, bool lower);
  void (*encodeWide)(const unsigned char* bytes, std::size_t count, Wide* out, bool lower);
  void (*encodeSpaced)(const unsigned char* bytes, std::size_t count, char* out, bool lower);
  void (*encodeSpacedWide)(const unsigned char* bytes, std::size_t count, Wide* out, bool lower);
  std::size_t (*findNotDigit)(const char* text, std::size_t length);
  std::size_t (*findNotDigitWide)(const Wide* text, std::size_t length);
  SpacedScan (*scanSpaced)(const char* text, std::size_t length);
  SpacedScan (*scanSpacedWide)(const Wide* text, std::size_t length);
  void (*decodeSpaced)(const char* text, std::size_t length, unsigned char* out);
  void (*decodeSpacedWide)(const Wide* text, std::size_t length, unsigned char* out);
};

const TextKernels& scalarTextKernels() noexcept;
// Null where the build target has none; callers check the CPU first.
const TextKernels* sse41TextKernels() noexcept;
const TextKernels* avx2TextKernels() noexcept;
const TextKernels* avx512TextKernels() noexcept;
// Null where the target has no NEON baseline; otherwise every CPU runs it.
const TextKernels* neonTextKernels() noexcept;

// Every table the running CPU can execute, fastest last, and the one the C interface uses.
using TextKernelList = TableList<TextKernels>;
TextKernelList supportedTextKernels() noexcept;
const TextKernels& chosenTextKernels() noexcept;

// The fields of one text width, so width-generic code can pick them by type.
template <class Unit>
struct TextFields;
template <>
struct TextFields<char> {
  static constexpr auto encode = &TextKernels::encode;
  static constexpr auto encodeSpaced = &TextKernels::encodeSpaced;
  static constexpr auto findNotDigit = &TextKernels::findNotDigit;
  static constexpr auto scanSpaced = &TextKernels::scanSpaced;
  static constexpr auto decodeSpaced = &TextKernels::decodeSpaced;
};
template <>
struct TextFields<Wide> {
  static constexpr auto encode = &TextKernels::encodeWide;
  static constexpr auto encodeSpaced = &TextKernels::encodeSpacedWide;
  static constexpr auto findNotDigit = &TextKernels::findNotDigitWide;
  static constexpr auto scanSpaced = &TextKernels::scanSpacedWide;
  static constexpr auto decodeSpaced = &TextKernels::decodeSpacedWide;
};

// A table's kernel, or the scalar one where the table has none. Internal linkage, as in
// kernels.h, so no copy built for one instruction set serves another.
template <class Kernel>
static inline Kernel kernelOf(const TextKernels& table, Kernel TextKernels::*field) {
  return table.*field != nullptr ? table.*field : scalarTextKernels().*field;
}

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_TEXT_KERNELS_H
