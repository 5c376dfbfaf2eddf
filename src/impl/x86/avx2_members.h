// SPDX-License-Identifier: MIT
// The AVX2 table's members' kernels (avx2.cpp), which the AVX2 and AVX-512 variants call directly
// for long inputs and the AVX-512 table lists.
#ifndef BYTECONV_X86_AVX2_MEMBERS_H
#define BYTECONV_X86_AVX2_MEMBERS_H

#include <cstddef>

#include "impl/kernels.h"

namespace byteconv::kernels {

void encodeAvx2(const unsigned char* bytes, std::size_t count, char* out) noexcept;
void encodeAvx2(const unsigned char* bytes, std::size_t count, Wide* out) noexcept;
void encodeSpacedAvx2(const unsigned char* bytes, std::size_t count, char* out) noexcept;
void encodeSpacedAvx2(const unsigned char* bytes, std::size_t count, Wide* out) noexcept;
bool scanAvx2(const char* text, std::size_t& length) noexcept;
bool scanAvx2(const Wide* text, std::size_t& length) noexcept;
void decodeAvx2(const char* digits, std::size_t pairs, unsigned char* out) noexcept;
void decodeAvx2(const Wide* digits, std::size_t pairs, unsigned char* out) noexcept;

namespace {

namespace members {

// The paths of longer inputs in the AVX2 and AVX-512 variants' kits: the kernels above, called
// directly.
struct Avx2BlockLoops {
  template <class Unit>
  static void encode(const unsigned char* bytes, std::size_t count, Unit* out) {
    encodeAvx2(bytes, count, out);
  }
  template <class Unit>
  static bool scan(const Unit* text, std::size_t& length) {
    return scanAvx2(text, length);
  }
  template <class Unit>
  static void decode(const Unit* digits, std::size_t pairs, unsigned char* out) {
    decodeAvx2(digits, pairs, out);
  }
};

}  // namespace members

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_X86_AVX2_MEMBERS_H
