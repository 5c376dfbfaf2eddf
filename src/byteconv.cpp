// SPDX-License-Identifier: MIT
// The C interface (byteconv.h): argument checks and the order of the errors, then the kernels of
// the tables chosen for the running CPU.
#include "byteconv.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "hex_text.h"
#include "kernels/kernels.h"
#include "kernels/text_kernels.h"

namespace {

namespace kernels = byteconv::kernels;
using kernels::TextFields;

static_assert(std::is_same_v<std::uint16_t, kernels::Wide>, "16-bit text units are the wide unit");

constexpr std::size_t kMaxResult = PTRDIFF_MAX;

// A pointer may be null only where its size is 0.
bool present(const void* pointer, std::size_t size) {
  return pointer != nullptr || size == 0;
}

void report(std::size_t* stop, std::size_t at) {
  if (stop != nullptr) *stop = at;
}

template <class Unit>
std::ptrdiff_t encodeText(Unit* text, std::size_t capacity, const unsigned char* bytes,
                          std::size_t count, unsigned flags) {
  if ((flags & ~(BYTECONV_LOWER | BYTECONV_SPACED)) != 0) return BYTECONV_ERR_ARGUMENT;
  if (!present(text, capacity) || !present(bytes, count)) return BYTECONV_ERR_ARGUMENT;
  const bool spaced = (flags & BYTECONV_SPACED) != 0;
  if (count > (spaced ? (kMaxResult + 1) / 3 : kMaxResult / 2)) return BYTECONV_ERR_ARGUMENT;
  if (count == 0) return 0;
  const std::size_t units = spaced ? 3 * count - 1 : 2 * count;
  if (capacity < units) return BYTECONV_ERR_SPACE;
  const kernels::TextKernels& table = kernels::chosenTextKernels();
  const bool lower = (flags & BYTECONV_LOWER) != 0;
  if (spaced) {
    kernelOf(table, TextFields<Unit>::encodeSpaced)(bytes, count, text, lower);
  } else {
    kernelOf(table, TextFields<Unit>::encode)(bytes, count, text, lower);
  }
  return static_cast<std::ptrdiff_t>(units);
}

// The index of the last digit of a text whose digits end before `length`: the unpaired one of
// an odd count. Only white space stands after it.
template <class Unit>
std::size_t lastDigit(const Unit* text, std::size_t length) {
  while (kernels::nibbleOf(text[length - 1]) == kernels::kNotHexDigit)
    --length;
  return length - 1;
}

// What a text decodes to: its byte count, or an error and the unit it names.
struct Verdict {
  std::ptrdiff_t result;
  std::size_t stop;
  bool skipsSpace;  // the text holds white space, which the decode must skip
};

template <class Unit>
Verdict verdictOn(const kernels::TextKernels& table, const Unit* text, std::size_t length,
                  unsigned flags) {
  if ((flags & ~BYTECONV_SKIP_SPACE) != 0 || !present(text, length))
    return {BYTECONV_ERR_ARGUMENT, 0, false};
  // The digit search runs first also when white space is skipped: a text without any then costs
  // what it costs without the flag, and the white-space scan starts at the first non-digit.
  const std::size_t bad = kernelOf(table, TextFields<Unit>::findNotDigit)(text, length);
  if (bad == length) {
    if (length % 2 != 0) return {BYTECONV_ERR_ODD, length - 1, false};
    return {static_cast<std::ptrdiff_t>(length / 2), length, false};
  }
  if ((flags & BYTECONV_SKIP_SPACE) == 0) return {BYTECONV_ERR_DIGIT, bad, false};
  kernels::SpacedScan scan =
      kernelOf(table, TextFields<Unit>::scanSpaced)(text + bad, length - bad);
  scan.stop += bad;
  scan.digits += bad;
  if (scan.stop < length) return {BYTECONV_ERR_DIGIT, scan.stop, false};
  if (scan.digits % 2 != 0) return {BYTECONV_ERR_ODD, lastDigit(text, length), false};
  return {static_cast<std::ptrdiff_t>(scan.digits / 2), length, true};
}

template <class Unit>
std::ptrdiff_t checkText(const Unit* text, std::size_t length, unsigned flags, std::size_t* stop) {
  const Verdict verdict = verdictOn(kernels::chosenTextKernels(), text, length, flags);
  report(stop, verdict.stop);
  return verdict.result;
}

template <class Unit>
std::ptrdiff_t decodeText(unsigned char* bytes, std::size_t capacity, const Unit* text,
                          std::size_t length, unsigned flags, std::size_t* stop) {
  if (!present(bytes, capacity)) {
    report(stop, 0);
    return BYTECONV_ERR_ARGUMENT;
  }
  const kernels::TextKernels& table = kernels::chosenTextKernels();
  const Verdict verdict = verdictOn(table, text, length, flags);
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
    kernelOf(table, TextFields<Unit>::decodeSpaced)(text, length, bytes);
  } else {
    if (count <= byteconv::short_kernels::kDecodePairs) {
      byteconv::short_kernels::decode(text, count, bytes);
    } else {
      byteconv::decodeWith(byteconv::chooseKernels(), text, count, bytes);
    }
  }
  report(stop, length);
  return verdict.result;
}

}  // namespace

extern "C" {

std::ptrdiff_t byteconv_hex_encode(char* text, std::size_t capacity, const unsigned char* bytes,
                                   std::size_t count, unsigned flags) {
  return encodeText(text, capacity, bytes, count, flags);
}

std::ptrdiff_t byteconv_hex_encode16(std::uint16_t* text, std::size_t capacity,
                                     const unsigned char* bytes, std::size_t count,
                                     unsigned flags) {
  return encodeText(text, capacity, bytes, count, flags);
}

std::ptrdiff_t byteconv_hex_decode(unsigned char* bytes, std::size_t capacity, const char* text,
                                   std::size_t length, unsigned flags, std::size_t* stop) {
  return decodeText(bytes, capacity, text, length, flags, stop);
}

std::ptrdiff_t byteconv_hex_decode16(unsigned char* bytes, std::size_t capacity,
                                     const std::uint16_t* text, std::size_t length, unsigned flags,
                                     std::size_t* stop) {
  return decodeText(bytes, capacity, text, length, flags, stop);
}

std::ptrdiff_t byteconv_hex_check(const char* text, std::size_t length, unsigned flags,
                                  std::size_t* stop) {
  return checkText(text, length, flags, stop);
}

std::ptrdiff_t byteconv_hex_check16(const std::uint16_t* text, std::size_t length, unsigned flags,
                                    std::size_t* stop) {
  return checkText(text, length, flags, stop);
}

const char* byteconv_strerror(std::ptrdiff_t result) {
  switch (result) {
    case BYTECONV_ERR_ARGUMENT:
      return "invalid argument";
    case BYTECONV_ERR_SPACE:
      return "output too small";
    case BYTECONV_ERR_DIGIT:
      return "not a hex digit";
    case BYTECONV_ERR_ODD:
      return "odd number of hex digits";
    default:
      return result >= 0 ? "success" : "unknown error";
  }
}

const char* byteconv_version(void) {
  return BYTECONV_VERSION_STRING;
}

}  // extern "C"
