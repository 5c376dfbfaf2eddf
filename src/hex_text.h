// The hex-string members of both widths, written once over the text unit: argument checks, then
// the kernel call. CUtilHexStr and CUtilHexWcStr instantiate them for `char` and
// `unsigned short`.
#ifndef BYTECONV_HEX_TEXT_H
#define BYTECONV_HEX_TEXT_H

#include <algorithm>
#include <cstddef>

#include "kernels/kernels.h"
#include "kernels/scalar.h"
#if defined(BYTECONV_SSE2_BASELINE)
#include "kernels/sse2.h"
#endif

namespace byteconv {

constexpr int kRefused = -1;

// Short arrays take the SSE2 kernels inlined here on x86-64 (no feature query, no call through a
// table), or else the scalar ones; longer inputs the fastest table the CPU has.
#if defined(BYTECONV_SSE2_BASELINE)
constexpr std::size_t kShortBytes = kernels::kSse2EncodeBytes;
constexpr std::size_t kShortPairs = kernels::kSse2DecodePairs;
#else
// For arrays this short a vector kernel costs more in choosing and setting up than it saves.
constexpr std::size_t kShortBytes = 15;
constexpr std::size_t kShortPairs = 15;
#endif

template <class Unit>
void encodeShort(const unsigned char* bytes, std::size_t count, Unit* out) noexcept {
#if defined(BYTECONV_SSE2_BASELINE)
  kernels::encodeSse2(bytes, count, out);
#else
  kernels::encode(bytes, count, out);
#endif
}

template <class Unit>
void decodeShort(const Unit* digits, std::size_t pairs, unsigned char* out) noexcept {
#if defined(BYTECONV_SSE2_BASELINE)
  kernels::decodeSse2(digits, pairs, out);
#else
  kernels::decode(digits, pairs, out);
#endif
}

template <class Unit>
void encodeSpacedShort(const unsigned char* bytes, std::size_t count, Unit* out) noexcept {
#if defined(BYTECONV_SSE2_BASELINE)
  kernels::encodeSpacedSse2(bytes, count, out);
#else
  kernels::encodeSpaced(bytes, count, out);
#endif
}

#if defined(BYTECONV_X86_KERNELS) && !defined(BYTECONV_ONLY_SCALAR)
#define BYTECONV_AVX2_DIRECT 1
#endif

// The table for a CPU without AVX2, once cpuHasAvx2() has said so: the rest of the choice that
// chosenKernels() makes.
inline const kernels::Kernels& tableBelowAvx2() noexcept {
#if defined(BYTECONV_AVX2_DIRECT)
  if (kernels::cpuHasSse41()) return *kernels::sse41Kernels();
#endif
  return kernels::scalarKernels();
}

template <class Unit>
bool scanText(const Unit* text, std::size_t& length) noexcept {
#if defined(BYTECONV_AVX2_DIRECT)
  if (kernels::cpuHasAvx2()) return kernels::scanAvx2(text, length);
  return kernels::scanOf(tableBelowAvx2(), text)(text, length);
#else
  return kernels::scanOf(kernels::chosenKernels(), text)(text, length);
#endif
}

template <class Unit>
bool isHexText(const Unit* text) noexcept {
  std::size_t length = 0;
  return text != nullptr && scanText(text, length);
}

// Spaced arrays shorter than this are spaced by the scalar kernel, for which a vector one costs
// more in choosing and setting up than it saves; up to kShortSpacedBytes, by the SSE2 one where
// the target has it.
constexpr std::size_t kSpacedShortBytes = 16;
#if defined(BYTECONV_SSE2_BASELINE)
constexpr std::size_t kShortSpacedBytes = kernels::kSse2SpacedBytes;
#else
constexpr std::size_t kShortSpacedBytes = 0;
#endif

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
  if (n > kShortBytes) return encodeWithChosen(bytes, n, output);
  encodeShort(bytes, n, output);
  return static_cast<int>(2 * n);
}

template <class Unit>
int bytesToSpacedHexText(const unsigned char* bytes, int count, Unit* output,
                         int capacity) noexcept {
  if (!encodeArgumentsValid(bytes, count, output, capacity)) return kRefused;
  const std::size_t n = bytesToEncode(count, capacity);
  if (n < kSpacedShortBytes) {
    kernels::encodeSpaced(bytes, n, output);
  } else if (n <= kShortSpacedBytes) {
    encodeSpacedShort(bytes, n, output);
  } else {
    kernels::encodeSpacedOf(kernels::chosenKernels(), output)(bytes, n, output);
  }
  return static_cast<int>(2 * n);
}

// The whole text is validated before the first byte is written, so a refused text leaves the
// array untouched. `scan` and `decode` are those of the kernels the CPU has.
template <class Unit, class Scan, class Decode>
int decodeTextWith(const Unit* text, unsigned char* bytes, int capacity, Scan scan,
                   Decode decode) noexcept {
  std::size_t length = 0;
  if (text == nullptr || !scan(text, length)) return kRefused;
  if (bytes == nullptr || capacity < 0) return kRefused;
  const std::size_t pairs = std::min(length / 2, static_cast<std::size_t>(capacity));
  if (pairs <= kShortPairs) {
    decodeShort(text, pairs, bytes);
  } else {
    decode(text, pairs, bytes);
  }
  return static_cast<int>(pairs);
}

template <class Unit>
int decodeTextWithTable(const kernels::Kernels& table, const Unit* text, unsigned char* bytes,
                        int capacity) noexcept {
  return decodeTextWith(text, bytes, capacity, kernels::scanOf(table, text),
                        kernels::decodeOf(table, text));
}

template <class Unit>
int hexTextToBytes(const Unit* text, unsigned char* bytes, int capacity) noexcept {
#if defined(BYTECONV_AVX2_DIRECT)
  using Scan = bool (*)(const Unit*, std::size_t&) noexcept;
  using Decode = void (*)(const Unit*, std::size_t, unsigned char*) noexcept;
  if (kernels::cpuHasAvx2())
    return decodeTextWith(text, bytes, capacity, static_cast<Scan>(kernels::scanAvx2),
                          static_cast<Decode>(kernels::decodeAvx2));
  return decodeTextWithTable(tableBelowAvx2(), text, bytes, capacity);
#else
  return decodeTextWithTable(kernels::chosenKernels(), text, bytes, capacity);
#endif
}

}  // namespace byteconv

#endif  // BYTECONV_HEX_TEXT_H
