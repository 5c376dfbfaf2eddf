// SPDX-License-Identifier: MIT
// What the 128-bit kernels share, with SSE2 alone: 16 characters stored as 16 units of the text's
// width, 16 narrow units loaded as characters, and 16 decoded bytes stored. Everything has internal
// linkage: each source that includes this, whatever instruction set it is built for, keeps its own
// copy.
#ifndef BYTECONV_KERNELS_VECTOR128_H
#define BYTECONV_KERNELS_VECTOR128_H

#include <emmintrin.h>

#include "impl/generic/block_loops.h"

namespace byteconv::kernels {

namespace {

struct Vector128 {
  static constexpr bool kCountsBits = false;  // SSE4.1 and earlier have no POPCNT
  // Streaming stores (kStream) need 16-byte aligned addresses and fence() before the kernel
  // returns.
  template <bool kStream = false>
  static void put(void* out, __m128i value) {
    if (kStream) {
      _mm_stream_si128(static_cast<__m128i*>(out), value);
    } else {
      _mm_storeu_si128(static_cast<__m128i*>(out), value);
    }
  }
  static void fence() { _mm_sfence(); }
  template <bool kStream = false>
  static void store(char* out, __m128i chars) {
    put<kStream>(out, chars);
  }
  template <bool kStream = false>
  static void store(Wide* out, __m128i chars) {
    const __m128i zero = _mm_setzero_si128();
    put<kStream>(out, _mm_unpacklo_epi8(chars, zero));
    put<kStream>(out + 8, _mm_unpackhi_epi8(chars, zero));
  }
  BYTECONV_LOAD_HELPER static __m128i load(const char* in) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  }
  template <bool kStream = false>
  static void storeBytes(unsigned char* out, __m128i bytes) {
    put<kStream>(out, bytes);
  }
};

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_VECTOR128_H
