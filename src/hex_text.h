// The hex-string members of both widths, written once over the text unit: argument checks, then
// the kernel call. CUtilHexStr and CUtilHexWcStr instantiate them for `char` and
// `unsigned short`.
#ifndef BYTECONV_HEX_TEXT_H
#define BYTECONV_HEX_TEXT_H

#include <algorithm>
#include <cstddef>

#include "kernels/kernels.h"

namespace byteconv {

constexpr int kRefused = -1;

template <class Unit>
bool isHexText(const Unit* text) noexcept {
  std::size_t length = 0;
  return text != nullptr && kernels::scanOf(kernels::chosenKernels(), text)(text, length);
}

// Arrays shorter than this are encoded by the scalar kernel directly: for them a vector kernel
// would cost more in choosing and setting up than it saves.
constexpr std::size_t kShortArray = 16;

inline const kernels::Kernels& encoderFor(std::size_t count) noexcept {
  return count < kShortArray ? kernels::scalarKernels() : kernels::chosenKernels();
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
  kernels::encodeOf(encoderFor(n), output)(bytes, n, output);
  return static_cast<int>(2 * n);
}

template <class Unit>
int bytesToSpacedHexText(const unsigned char* bytes, int count, Unit* output,
                         int capacity) noexcept {
  if (!encodeArgumentsValid(bytes, count, output, capacity)) return kRefused;
  const std::size_t n = bytesToEncode(count, capacity);
  kernels::encodeSpacedOf(encoderFor(n), output)(bytes, n, output);
  return static_cast<int>(2 * n);
}

template <class Unit>
int hexTextToBytes(const Unit* text, unsigned char* bytes, int capacity) noexcept {
  // The whole text is validated before the first byte is written, so a refused text leaves the
  // array untouched.
  const kernels::Kernels& chosen = kernels::chosenKernels();
  std::size_t length = 0;
  if (text == nullptr || !kernels::scanOf(chosen, text)(text, length)) return kRefused;
  if (bytes == nullptr || capacity < 0) return kRefused;
  const std::size_t pairs = std::min(length / 2, static_cast<std::size_t>(capacity));
  kernels::decodeOf(chosen, text)(text, pairs, bytes);
  return static_cast<int>(pairs);
}

}  // namespace byteconv

#endif  // BYTECONV_HEX_TEXT_H
