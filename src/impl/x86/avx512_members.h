// SPDX-License-Identifier: MIT
// The AVX-512 table's scan and decode of long texts (avx512.cpp), which the AVX-512 variant calls
// directly; its encoders are AVX2's. 64-bit builds only.
#ifndef BYTECONV_X86_AVX512_MEMBERS_H
#define BYTECONV_X86_AVX512_MEMBERS_H

#include <cstddef>

#include "impl/kernels.h"
#include "impl/x86/avx2_members.h"

namespace byteconv::kernels {

bool scanAvx512(const char* text, std::size_t& length) noexcept;
bool scanAvx512(const Wide* text, std::size_t& length) noexcept;
void decodeAvx512(const char* digits, std::size_t pairs, unsigned char* out) noexcept;
void decodeAvx512(const Wide* digits, std::size_t pairs, unsigned char* out) noexcept;

namespace {

namespace members {

// The paths of longer inputs in the AVX-512 variant's kit: AVX2's encoder, the scan and decode
// above.
struct Avx512BlockLoops : Avx2BlockLoops {
  template <class Unit>
  static bool scan(const Unit* text, std::size_t& length) {
    return scanAvx512(text, length);
  }
  template <class Unit>
  static void decode(const Unit* digits, std::size_t pairs, unsigned char* out) {
    decodeAvx512(digits, pairs, out);
  }
};

}  // namespace members

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_X86_AVX512_MEMBERS_H
