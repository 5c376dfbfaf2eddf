// SPDX-License-Identifier: MIT
// The C interface (byteconv.h) written once over the text unit and over a kit of kernels:
// argument checks and the order of the errors, then the kit's kernels. A kit is an object with
//   encode(bytes, count, out, lower), encodeSpaced(bytes, count, out, lower) (count >= 1)
//   findNotDigit(text, length), countDigits(text, length), scanSpaced(text, length),
//   decodeSpaced(text, length, out)
//   decode(digits, pairs, out): the pairs of digits already checked
//   kVectorBytes and Squeeze: what impl/generic/non_digits.h takes of its instruction set
// with the contracts of impl/kernels.h. Each variant instantiates the functions with its own kit
// (impl/generic/variant_members.h), for its longer inputs and its errors. Everything here has
// internal linkage, so no copy built for one instruction set serves another.
#ifndef BYTECONV_C_FUNCTIONS_H
#define BYTECONV_C_FUNCTIONS_H

#include <cstddef>
#include <cstdint>

#include "byteconv.h"
#include "impl/generic/non_digits.h"
#include "impl/scalar/scalar.h"

namespace byteconv {

namespace {

namespace c_functions {

constexpr std::size_t kMaxResult = PTRDIFF_MAX;

// A pointer may be null only where its size is 0.
inline bool present(const void* pointer, std::size_t size) {
  return pointer != nullptr || size == 0;
}

inline void report(std::size_t* stop, std::size_t at) {
  if (stop != nullptr) *stop = at;
}

template <class Kit, class Unit>
std::ptrdiff_t encodeText(const Kit& kit, Unit* text, std::size_t capacity,
                          const unsigned char* bytes, std::size_t count, unsigned flags) {
  if ((flags & ~(BYTECONV_LOWER | BYTECONV_SPACED)) != 0) return BYTECONV_ERR_ARGUMENT;
  if (!present(text, capacity) || !present(bytes, count)) return BYTECONV_ERR_ARGUMENT;
  const bool spaced = (flags & BYTECONV_SPACED) != 0;
  if (count > (spaced ? (kMaxResult + 1) / 3 : kMaxResult / 2)) return BYTECONV_ERR_ARGUMENT;
  if (count == 0) return 0;
  const std::size_t units = spaced ? 3 * count - 1 : 2 * count;
  if (capacity < units) return BYTECONV_ERR_SPACE;
  const bool lower = (flags & BYTECONV_LOWER) != 0;
  if (spaced) {
    kit.encodeSpaced(bytes, count, text, lower);
  } else {
    kit.encode(bytes, count, text, lower);
  }
  return static_cast<std::ptrdiff_t>(units);
}

// The index of the last digit of a text whose digits end before `length`: the unpaired one of
// an odd count. Only units that are skipped stand after it.
template <class Unit>
std::size_t lastDigit(const Unit* text, std::size_t length) {
  while (kernels::nibbleOf(kernels::unitAt(text, length - 1)) == kernels::kNotHexDigit)
    --length;
  return length - 1;
}

// Texts whose units that are no digits are skipped (BYTECONV_SKIP_NON_DIGITS) are decoded a chunk
// at a time: where the kit has a squeeze of their digits (Kit::Squeeze,
// impl/generic/non_digits.h), the digits gathered on the stack and decoded as plain digits;
// elsewhere through a buffer on the stack in which those units have become spaces, which the
// white-space decode then serves, wide texts too, in the narrow width.
constexpr std::size_t kChunkUnits = 4096;

// Both decode a text of an even number of digits, every other unit skipped. Each chunk is read
// before its bytes are written, and a chunk never writes more bytes than half its units, so the
// output may be the text's own memory. A chunk's odd digit opens the next one.
template <class Kit, class Unit>
void decodeSqueezedDigits(const Kit& kit, const Unit* text, std::size_t length,
                          unsigned char* out) {
  using Squeeze = typename Kit::Squeeze;
  char digits[1 + kChunkUnits + Squeeze::kSlack];
  std::size_t carried = 0;
  for (std::size_t at = 0; at < length; at += kChunkUnits) {
    const std::size_t units = length - at < kChunkUnits ? length - at : kChunkUnits;
    const std::size_t end = carried + Squeeze::squeeze(text + at, units, digits + carried);
    if (end >= 2) kit.decode(digits, end / 2, out);
    out += end / 2;
    carried = end % 2;
    if (carried != 0) digits[0] = digits[end - 1];
  }
}

template <class Kit, class Unit>
void decodeBlankedChunks(const Kit& kit, const Unit* text, std::size_t length, unsigned char* out) {
  char chunk[1 + kChunkUnits];
  std::size_t carried = 0;
  for (std::size_t at = 0; at < length; at += kChunkUnits) {
    const std::size_t units = length - at < kChunkUnits ? length - at : kChunkUnits;
    const std::size_t digits =
        carried + kernels::non_digits::blank<Kit::kVectorBytes>(text + at, units, chunk + carried);
    std::size_t end = carried + units;
    if (digits % 2 != 0) {
      while (chunk[end - 1] == ' ')
        --end;
      --end;
    }
    if (digits >= 2) kit.decodeSpaced(chunk, end, out);
    out += digits / 2;
    carried = digits % 2;
    if (carried != 0) chunk[0] = chunk[end];
  }
}

template <class Kit, class Unit>
void decodeNonDigitsSkipped(const Kit& kit, const Unit* text, std::size_t length,
                            unsigned char* out) {
  if constexpr (Kit::Squeeze::kSqueezes) {
    decodeSqueezedDigits(kit, text, length, out);
  } else {
    decodeBlankedChunks(kit, text, length, out);
  }
}

// The digits of a text whose other units are skipped.
template <class Kit, class Unit>
std::size_t digitsIn(const Kit& kit, const Unit* text, std::size_t length) {
  if constexpr (Kit::Squeeze::kSqueezes) {
    return Kit::Squeeze::countDigits(text, length);
  } else {
    return kit.countDigits(text, length);
  }
}

// What a text decodes to: its byte count, or an error and the unit it names.
enum class Layout { digits, whiteSpace, nonDigits };
struct Verdict {
  std::ptrdiff_t result;
  std::size_t stop;
  Layout layout;  // what the decode must skip
};

template <class Kit, class Unit>
Verdict verdictOn(const Kit& kit, const Unit* text, std::size_t length, unsigned flags) {
  if ((flags & ~(BYTECONV_SKIP_SPACE | BYTECONV_SKIP_NON_DIGITS)) != 0 || !present(text, length))
    return {BYTECONV_ERR_ARGUMENT, 0, Layout::digits};
  // The digit search runs first also when other units are skipped: a text without any then
  // costs what it costs without the flags, and the scan for them starts at the first non-digit.
  const std::size_t bad = kit.findNotDigit(text, length);
  if (bad == length) {
    if (length % 2 != 0) return {BYTECONV_ERR_ODD, length - 1, Layout::digits};
    return {static_cast<std::ptrdiff_t>(length / 2), length, Layout::digits};
  }
  if ((flags & BYTECONV_SKIP_NON_DIGITS) != 0) {
    const std::size_t digits = bad + digitsIn(kit, text + bad, length - bad);
    if (digits % 2 != 0) return {BYTECONV_ERR_ODD, lastDigit(text, length), Layout::digits};
    return {static_cast<std::ptrdiff_t>(digits / 2), length, Layout::nonDigits};
  }
  if ((flags & BYTECONV_SKIP_SPACE) == 0) return {BYTECONV_ERR_DIGIT, bad, Layout::digits};
  kernels::SpacedScan scan = kit.scanSpaced(text + bad, length - bad);
  scan.stop += bad;
  scan.digits += bad;
  if (scan.stop < length) return {BYTECONV_ERR_DIGIT, scan.stop, Layout::digits};
  if (scan.digits % 2 != 0) return {BYTECONV_ERR_ODD, lastDigit(text, length), Layout::digits};
  return {static_cast<std::ptrdiff_t>(scan.digits / 2), length, Layout::whiteSpace};
}

template <class Kit, class Unit>
std::ptrdiff_t checkText(const Kit& kit, const Unit* text, std::size_t length, unsigned flags,
                         std::size_t* stop) {
  const Verdict verdict = verdictOn(kit, text, length, flags);
  report(stop, verdict.stop);
  return verdict.result;
}

template <class Kit, class Unit>
std::ptrdiff_t decodeText(const Kit& kit, unsigned char* bytes, std::size_t capacity,
                          const Unit* text, std::size_t length, unsigned flags, std::size_t* stop) {
  if (!present(bytes, capacity)) {
    report(stop, 0);
    return BYTECONV_ERR_ARGUMENT;
  }
  const Verdict verdict = verdictOn(kit, text, length, flags);
  if (verdict.result < 0) {
    report(stop, verdict.stop);
    return verdict.result;
  }
  const auto count = static_cast<std::size_t>(verdict.result);
  if (capacity < count) {
    report(stop, 0);
    return BYTECONV_ERR_SPACE;
  }
  switch (verdict.layout) {
    case Layout::digits:
      kit.decode(text, count, bytes);
      break;
    case Layout::whiteSpace:
      kit.decodeSpaced(text, length, bytes);
      break;
    case Layout::nonDigits:
      decodeNonDigitsSkipped(kit, text, length, bytes);
      break;
  }
  report(stop, length);
  return verdict.result;
}

}  // namespace c_functions

}  // namespace

}  // namespace byteconv

#endif  // BYTECONV_C_FUNCTIONS_H
