// SPDX-License-Identifier: MIT
// The hex-string members of both widths, written once over the text unit, for targets without
// the variants of kernels/variants.h (64-bit Arm and others): argument checks, then the kernels.
// Short inputs take the baseline's own short paths, inlined here: NEON on 64-bit Arm, where every
// CPU has it, else the scalar definition. Longer inputs take the registry's table.
#ifndef BYTECONV_HEX_TEXT_H
#define BYTECONV_HEX_TEXT_H

#include <algorithm>
#include <cstddef>

#include "kernels/kernels.h"
#include "kernels/scalar.h"
#if defined(BYTECONV_NEON_BASELINE)
#include "kernels/neon.h"
#endif

namespace byteconv {

constexpr int kRefused = -1;

#if defined(BYTECONV_NEON_BASELINE)
namespace short_kernels = kernels::neon;
#else
namespace short_kernels {
constexpr std::size_t kEncodeBytes = 15;
constexpr std::size_t kSpacedBytes = 15;
constexpr std::size_t kDecodePairs = 15;
using kernels::decode;
using kernels::encode;
using kernels::encodeSpaced;
}  // namespace short_kernels
#endif

template <class Unit>
bool isHexText(const Unit* text) noexcept {
  std::size_t length = 0;
  return text != nullptr && kernels::scanOf(kernels::chosenKernels(), text)(text, length);
}

// The bytes the encoders convert: count, cut to what `capacity` digits hold.
inline std::size_t bytesToEncode(int count, int capacity) noexcept {
  return static_cast<std::size_t>(std::min(count, capacity / 2));
}

inline bool encodeArgumentsValid(const unsigned char* bytes, int count, const void* output,
                                 int capacity) noexcept {
  if (bytes == nullptr && count != 0) return false;
  return output != nullptr && count >= 0 && capacity >= 0;
}

template <class Unit>
int bytesToHexText(const unsigned char* bytes, int count, Unit* output, int capacity) noexcept {
  if (!encodeArgumentsValid(bytes, count, output, capacity)) return kRefused;
  const std::size_t n = bytesToEncode(count, capacity);
  if (n <= short_kernels::kEncodeBytes) {
    short_kernels::encode(bytes, n, output);
  } else {
    kernels::encodeOf(kernels::chosenKernels(), output)(bytes, n, output);
  }
  return static_cast<int>(2 * n);
}

template <class Unit>
int bytesToSpacedHexText(const unsigned char* bytes, int count, Unit* output,
                         int capacity) noexcept {
  if (!encodeArgumentsValid(bytes, count, output, capacity)) return kRefused;
  const std::size_t n = bytesToEncode(count, capacity);
  if (n <= short_kernels::kSpacedBytes) {
    short_kernels::encodeSpaced(bytes, n, output);
  } else {
    kernels::encodeSpacedOf(kernels::chosenKernels(), output)(bytes, n, output);
  }
  return static_cast<int>(2 * n);
}

// Decodes `pairs` pairs of checked digits: the short paths, else the chosen table's.
template <class Unit>
void decodePairs(const Unit* digits, std::size_t pairs, unsigned char* bytes) noexcept {
  if (pairs <= short_kernels::kDecodePairs) {
    short_kernels::decode(digits, pairs, bytes);
  } else {
    kernels::decodeOf(kernels::chosenKernels(), digits)(digits, pairs, bytes);
  }
}

template <class Unit>
int hexTextToBytes(const Unit* text, unsigned char* bytes, int capacity) noexcept {
  // The whole text is validated before the first byte is written, so a refused text leaves the
  // array untouched.
  std::size_t length = 0;
  if (text == nullptr || !kernels::scanOf(kernels::chosenKernels(), text)(text, length))
    return kRefused;
  if (bytes == nullptr || capacity < 0) return kRefused;
  const std::size_t pairs = std::min(length / 2, static_cast<std::size_t>(capacity));
  decodePairs(text, pairs, bytes);
  return static_cast<int>(pairs);
}

}  // namespace byteconv

#endif  // BYTECONV_HEX_TEXT_H
