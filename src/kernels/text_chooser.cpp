// SPDX-License-Identifier: MIT
// The scalar table of the C interface's kernels, and the choice among the tables, made on every
// call as the members' choice is (chooser.cpp).
#include "kernels/scalar.h"
#include "kernels/text_kernels.h"

namespace byteconv::kernels {

namespace {

constexpr TextKernels kScalarText = {
    "scalar",
    encodeDigits<char>,
    encodeDigits<Wide>,
    encodeSpacedDigits<char>,
    encodeSpacedDigits<Wide>,
    findNotDigit<char>,
    findNotDigit<Wide>,
    scanSpaced<char>,
    scanSpaced<Wide>,
    decodeSpaced<char>,
    decodeSpaced<Wide>,
};

}  // namespace

const TextKernels& scalarTextKernels() noexcept {
  return kScalarText;
}

#if defined(BYTECONV_X86_KERNELS)

#if defined(BYTECONV_AVX512_KERNELS)
constexpr bool kAvx512InBuild = true;
#else
// 32-bit builds have no AVX-512 table.
constexpr bool kAvx512InBuild = false;
const TextKernels* avx512TextKernels() noexcept {
  return nullptr;
}
#endif

TextKernelList supportedTextKernels() noexcept {
  TextKernelList list{{&kScalarText, nullptr, nullptr, nullptr}, 1};
  if (cpuHasSse41()) list.tables[list.count++] = sse41TextKernels();
  if (!cpuHasAvx2()) return list;
  list.tables[list.count++] = avx2TextKernels();
  if (kAvx512InBuild && cpuHasAvx512Vbmi2()) list.tables[list.count++] = avx512TextKernels();
  return list;
}

const TextKernels& chosenTextKernels() noexcept {
#if defined(BYTECONV_ONLY_SCALAR)
  return kScalarText;
#else
  if (cpuHasAvx2()) {
    return kAvx512InBuild && cpuHasAvx512Vbmi2() ? *avx512TextKernels() : *avx2TextKernels();
  }
  if (cpuHasSse41()) return *sse41TextKernels();
  return kScalarText;
#endif
}

#else

const TextKernels* sse41TextKernels() noexcept {
  return nullptr;
}
const TextKernels* avx2TextKernels() noexcept {
  return nullptr;
}
const TextKernels* avx512TextKernels() noexcept {
  return nullptr;
}

TextKernelList supportedTextKernels() noexcept {
  TextKernelList list{{&kScalarText, nullptr, nullptr, nullptr}, 1};
  if (neonTextKernels() != nullptr) list.tables[list.count++] = neonTextKernels();
  return list;
}

// NEON, where the build has it, is part of every CPU of the target: no query.
const TextKernels& chosenTextKernels() noexcept {
  return neonTextKernels() != nullptr ? *neonTextKernels() : kScalarText;
}

#endif

}  // namespace byteconv::kernels
