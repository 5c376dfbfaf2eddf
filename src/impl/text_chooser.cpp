// SPDX-License-Identifier: MIT
// The scalar table of the C interface's kernels, and each implementation's table, chosen on every
// call as the members' tables are (chooser.cpp).
#include "impl/scalar/scalar.h"
#include "impl/text_kernels.h"

#include "dispatch/registry.h"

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

#if !defined(BYTECONV_X86_KERNELS)
const TextKernels* sse41TextKernels() noexcept {
  return nullptr;
}
const TextKernels* avx2TextKernels() noexcept {
  return nullptr;
}
#endif
#if !defined(BYTECONV_AVX512_KERNELS)
const TextKernels* avx512TextKernels() noexcept {
  return nullptr;
}
#endif

namespace {

using dispatch::Implementation;

// Each implementation's text table, or null where the build has none. The SSE2 implementation has
// none of its own: it takes the scalar definition.
const TextKernels* textTableOf(Implementation implementation) {
  switch (implementation) {
    case Implementation::sse41:
      return sse41TextKernels();
    case Implementation::avx2:
      return avx2TextKernels();
    case Implementation::avx512:
      return avx512TextKernels();
    case Implementation::neon:
      return neonTextKernels();
    case Implementation::scalar:
    case Implementation::sse2:
      break;
  }
  return &kScalarText;
}

}  // namespace

TextKernelList supportedTextKernels() noexcept {
  return tablesOn<TextKernels>(dispatch::cpuFeatures(), textTableOf);
}

const TextKernels& chosenTextKernels() noexcept {
  const TextKernels* table = textTableOf(dispatch::bestFor(dispatch::cpuFeatures()));
  return table != nullptr ? *table : kScalarText;
}

}  // namespace byteconv::kernels
