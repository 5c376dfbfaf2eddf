// SPDX-License-Identifier: MIT
// The C interface (byteconv.h) written once over the text unit and over a kit of kernels:
// argument checks and the order of the errors, then the kit's kernels. A kit is an object with
//   encode(bytes, count, out, lower), encodeSpaced(bytes, count, out, lower) (count >= 1)
//   findNotDigit(text, length), scanSpaced(text, length), decodeSpaced(text, length, out)
//   decode(digits, pairs, out): the pairs of digits already checked
// with the contracts of impl/kernels.h. byteconv.cpp instantiates the functions with the
// kit chosen on each call; where the symbols are resolved at load time each variant instantiates
// them with its own (impl/generic/variant_members.h). Everything here has internal linkage, so no
// copy built for one instruction set serves another.
#ifndef BYTECONV_C_FUNCTIONS_H
#define BYTECONV_C_FUNCTIONS_H

#include <cstddef>
#include <cstdint>

#include "byteconv.h"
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
// an odd count. Only white space stands after it.
template <class Unit>
std::size_t lastDigit(const Unit* text, std::size_t length) {
  while (kernels::nibbleOf(kernels::unitAt(text, length - 1)) == kernels::kNotHexDigit)
    --length;
  return length - 1;
}

// What a text decodes to: its byte count, or an error and the unit it names.
struct Verdict {
  std::ptrdiff_t result;
  std::size_t stop;
  bool skipsSpace;  // the text holds white space, which the decode must skip
};

template <class Kit, class Unit>
Verdict verdictOn(const Kit& kit, const Unit* text, std::size_t length, unsigned flags) {
  if ((flags & ~BYTECONV_SKIP_SPACE) != 0 || !present(text, length))
    return {BYTECONV_ERR_ARGUMENT, 0, false};
  // The digit search runs first also when white space is skipped: a text without any then costs
  // what it costs without the flag, and the white-space scan starts at the first non-digit.
  const std::size_t bad = kit.findNotDigit(text, length);
  if (bad == length) {
    if (length % 2 != 0) return {BYTECONV_ERR_ODD, length - 1, false};
    return {static_cast<std::ptrdiff_t>(length / 2), length, false};
  }
  if ((flags & BYTECONV_SKIP_SPACE) == 0) return {BYTECONV_ERR_DIGIT, bad, false};
  kernels::SpacedScan scan = kit.scanSpaced(text + bad, length - bad);
  scan.stop += bad;
  scan.digits += bad;
  if (scan.stop < length) return {BYTECONV_ERR_DIGIT, scan.stop, false};
  if (scan.digits % 2 != 0) return {BYTECONV_ERR_ODD, lastDigit(text, length), false};
  return {static_cast<std::ptrdiff_t>(scan.digits / 2), length, true};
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
  if (verdict.skipsSpace) {
    kit.decodeSpaced(text, length, bytes);
  } else {
    kit.decode(text, count, bytes);
  }
  report(stop, length);
  return verdict.result;
}

}  // namespace c_functions

}  // namespace

}  // namespace byteconv

#endif  // BYTECONV_C_FUNCTIONS_H
