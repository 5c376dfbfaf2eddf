// SPDX-License-Identifier: MIT
// The SSE4.1 table, over the primitives of sse41.h. Built with -msse4.1 and only called when the
// CPU has SSE4.1 and SSSE3.
#include "impl/x86/sse41.h"
#include "dispatch/registry.h"
#include "dispatch/tables.h"

BYTECONV_COMPILED_FOR(sse41);

namespace byteconv::kernels {

namespace {

constexpr Kernels kSse41 = {
    Sse41::kName,
    encodeBlocks<Sse41, char>,
    encodeBlocks<Sse41, Wide>,
    encodeSpacedBlocks<Sse41, char>,
    encodeSpacedBlocks<Sse41, Wide>,
    scanBlocks<Sse41, char>,
    scanBlocks<Sse41, Wide>,
    decodeBlocks<Sse41, char>,
    decodeBlocks<Sse41, Wide>,
    encodeDigitBlocksStreamed<Sse41, char>,
    encodeDigitBlocksStreamed<Sse41, Wide>,
    encodeSpacedDigitBlocks<Sse41, char>,
    encodeSpacedDigitBlocks<Sse41, Wide>,
    findNotDigitInGroups<Sse41, char, findNotDigitBlocks<Sse41, char>>,
    findNotDigitBlocks<Sse41, Wide>,
    countDigitBlocks<Sse41, char>,
    countDigitBlocks<Sse41, Wide>,
    scanSpacedBlocks<Sse41, char>,
    scanSpacedBlocks<Sse41, Wide>,
    decodeSpacedChunks<Sse41, char>,
    decodeSpacedChunks<Sse41, Wide>,
};

constexpr StreamingKernels kSse41Streaming = streamingKernelsOf<Sse41>();

}  // namespace

const Kernels* sse41Kernels() noexcept {
  return &kSse41;
}
const StreamingKernels* sse41StreamingKernels() noexcept {
  return &kSse41Streaming;
}

}  // namespace byteconv::kernels
