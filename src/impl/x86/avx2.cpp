// SPDX-License-Identifier: MIT
// AVX2 kernels: 32 bytes or 32 text units per step. Built with -mavx2 and only called when the
// CPU (and the operating system) support AVX2.
#include "impl/x86/avx2.h"
#include "dispatch/registry.h"
#include "dispatch/tables.h"
#include "impl/x86/avx2_members.h"

BYTECONV_COMPILED_FOR(avx2);

namespace byteconv::kernels {

// The table's members' kernels; the variants call them directly.
void encodeAvx2(const unsigned char* bytes, std::size_t count, char* out) noexcept {
  encodeBlocks<Avx2>(bytes, count, out);
}
void encodeAvx2(const unsigned char* bytes, std::size_t count, Wide* out) noexcept {
  encodeBlocks<Avx2>(bytes, count, out);
}
void encodeSpacedAvx2(const unsigned char* bytes, std::size_t count, char* out) noexcept {
  encodeSpacedBlocks<Avx2>(bytes, count, out);
}
void encodeSpacedAvx2(const unsigned char* bytes, std::size_t count, Wide* out) noexcept {
  encodeSpacedBlocks<Avx2>(bytes, count, out);
}
bool scanAvx2(const char* text, std::size_t& length) noexcept {
  return scanBlocks<Avx2>(text, length);
}
bool scanAvx2(const Wide* text, std::size_t& length) noexcept {
  return scanBlocks<Avx2>(text, length);
}
void decodeAvx2(const char* digits, std::size_t pairs, unsigned char* out) noexcept {
  decodeBlocks<Avx2>(digits, pairs, out);
}
void decodeAvx2(const Wide* digits, std::size_t pairs, unsigned char* out) noexcept {
  decodeBlocks<Avx2>(digits, pairs, out);
}

namespace {

constexpr StreamingKernels kAvx2Streaming = streamingKernelsOf<Avx2>();

// Overloads by address: the one of the field's type.
constexpr Kernels kAvx2 = {
    Avx2::kName,
    encodeAvx2,
    encodeAvx2,
    encodeSpacedAvx2,
    encodeSpacedAvx2,
    scanAvx2,
    scanAvx2,
    decodeAvx2,
    decodeAvx2,
    encodeDigitBlocksStreamed<Avx2, char>,
    encodeDigitBlocksStreamed<Avx2, Wide>,
    encodeSpacedDigitBlocks<Avx2, char>,
    encodeSpacedDigitBlocks<Avx2, Wide>,
    findNotDigitInGroups<Avx2, char, findNotDigitBlocks<Avx2, char>>,
    findNotDigitBlocks<Avx2, Wide>,
    countDigitBlocks<Avx2, char>,
    countDigitBlocks<Avx2, Wide>,
    scanSpacedBlocks<Avx2, char>,
    scanSpacedBlocks<Avx2, Wide>,
    decodeSpacedChunks<Avx2, char>,
    decodeSpacedChunks<Avx2, Wide>,
};

}  // namespace

const Kernels* avx2Kernels() noexcept {
  return &kAvx2;
}
const StreamingKernels* avx2StreamingKernels() noexcept {
  return &kAvx2Streaming;
}

}  // namespace byteconv::kernels
