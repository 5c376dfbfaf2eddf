// SPDX-License-Identifier: MIT
// The hex-string members of both widths, written once over the text unit: argument checks, then
// the kernel call. CUtilHexStr and CUtilHexWcStr instantiate them for `char` and
// `unsigned short`.
#ifndef BYTECONV_HEX_TEXT_H
#define BYTECONV_HEX_TEXT_H

#include <algorithm>
#include <cstddef>

#include "dispatch/registry.h"
#include "kernels/kernels.h"
#include "kernels/scalar.h"
#if defined(BYTECONV_SSE2_BASELINE)
#include "kernels/sse2.h"
#elif defined(BYTECONV_NEON_BASELINE)
#include "kernels/neon.h"
#endif

namespace byteconv {

constexpr int kRefused = -1;

// Short inputs take the kernels of short_kernels, inlined here (no feature query, no call through
// a table): SSE2 on x86-64 and NEON on 64-bit Arm, where every CPU has them, else the scalar
// definition, for which a vector kernel costs more in choosing and setting up than it saves below
// 16 bytes. Longer inputs take the fastest table the CPU has.
#if defined(BYTECONV_SSE2_BASELINE)
namespace short_kernels = kernels::sse2;
#elif defined(BYTECONV_NEON_BASELINE)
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

#if defined(BYTECONV_X86_KERNELS) && !defined(BYTECONV_ONLY_SCALAR)
#define BYTECONV_AVX2_DIRECT 1
#endif

// The kernels a call uses, from the registry's choice: for the AVX2 and AVX-512 implementations
// the AVX2 scan and decode, called directly (no table), else the table of the older one.
struct Chosen {
  const kernels::Kernels* table;  // null for the direct AVX2 calls
};

inline Chosen chooseKernels() noexcept {
#if defined(BYTECONV_AVX2_DIRECT)
  switch (dispatch::bestFor(dispatch::cpuFeatures())) {
    case dispatch::Implementation::avx512:
    case dispatch::Implementation::avx2:
      return {nullptr};
    case dispatch::Implementation::sse41:
      return {kernels::sse41Kernels()};
    default:
      return {&kernels::scalarKernels()};
  }
#else
  return {&kernels::chosenKernels()};
#endif
}

template <class Unit>
bool scanWith(Chosen chosen, const Unit* text, std::size_t& length) noexcept {
#if defined(BYTECONV_AVX2_DIRECT)
  if (chosen.table == nullptr) return kernels::scanAvx2(text, length);
#endif
  return kernels::scanOf(*chosen.table, text)(text, length);
}

template <class Unit>
void decodeWith(Chosen chosen, const Unit* digits, std::size_t pairs, unsigned char* out) noexcept {
#if defined(BYTECONV_AVX2_DIRECT)
  if (chosen.table == nullptr) return kernels::decodeAvx2(digits, pairs, out);
#endif
  kernels::decodeOf(*chosen.table, digits)(digits, pairs, out);
}

template <class Unit>
bool isHexText(const Unit* text) noexcept {
  std::size_t length = 0;
  return text != nullptr && scanWith(chooseKernels(), text, length);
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

#if defined(__GNUC__)
#define BYTECONV_NOINLINE __attribute__((noinline))
#else
#define BYTECONV_NOINLINE
#endif

// Kept out of line and reached by a jump, so the short path of the member that calls it saves
// no registers for a call it does not make.
template <class Unit>
BYTECONV_NOINLINE int encodeWithChosen(const unsigned char* bytes, std::size_t n,
                                       Unit* output) noexcept {
  kernels::encodeOf(kernels::chosenKernels(), output)(bytes, n, output);
  return static_cast<int>(2 * n);
}

template <class Unit>
int bytesToHexText(const unsigned char* bytes, int count, Unit* output, int capacity) noexcept {
  if (!encodeArgumentsValid(bytes, count, output, capacity)) return kRefused;
  const std::size_t n = bytesToEncode(count, capacity);
  if (n > short_kernels::kEncodeBytes) return encodeWithChosen(bytes, n, output);
  short_kernels::encode(bytes, n, output);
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

template <class Unit>
int hexTextToBytes(const Unit* text, unsigned char* bytes, int capacity) noexcept {
  // The whole text is validated before the first byte is written, so a refused text leaves the
  // array untouched.
  const Chosen chosen = chooseKernels();
  std::size_t length = 0;
  if (text == nullptr || !scanWith(chosen, text, length)) return kRefused;
  if (bytes == nullptr || capacity < 0) return kRefused;
  const std::size_t pairs = std::min(length / 2, static_cast<std::size_t>(capacity));
  if (pairs <= short_kernels::kDecodePairs) {
    short_kernels::decode(text, pairs, bytes);
  } else {
    decodeWith(chosen, text, pairs, bytes);
  }
  return static_cast<int>(pairs);
}

}  // namespace byteconv

#endif  // BYTECONV_HEX_TEXT_H
