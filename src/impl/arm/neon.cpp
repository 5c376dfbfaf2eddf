// SPDX-License-Identifier: MIT
// The NEON table of 64-bit Arm, whose every CPU has Advanced SIMD: chosen without asking the CPU.
#include "dispatch/registry.h"
#include "impl/kernels.h"

BYTECONV_COMPILED_FOR(neon);

#if defined(BYTECONV_NEON_BASELINE)

#include "impl/arm/neon.h"

namespace byteconv::kernels {

namespace {

constexpr Kernels kNeon = {
    Neon::kName,
    neon::encode<char>,
    neon::encode<Wide>,
    neon::encodeSpaced<char>,
    neon::encodeSpaced<Wide>,
    scanBlocks<Neon, char>,
    scanBlocks<Neon, Wide>,
    neon::decode<char>,
    neon::decode<Wide>,
};

}  // namespace

const Kernels* neonKernels() noexcept {
  return &kNeon;
}

}  // namespace byteconv::kernels

#else

namespace byteconv::kernels {

const Kernels* neonKernels() noexcept {
  return nullptr;
}

}  // namespace byteconv::kernels

#endif
