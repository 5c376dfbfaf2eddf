// SPDX-License-Identifier: MIT
// Each implementation's kernel tables (impl/kernels.h), defined in its own source, and those of
// the running CPU (tables.cpp).
#ifndef BYTECONV_DISPATCH_TABLES_H
#define BYTECONV_DISPATCH_TABLES_H

#include "impl/kernels.h"

namespace byteconv::kernels {

// NEON is part of every 64-bit Arm CPU (little-endian, the byte order its kernels store in).
#if defined(__aarch64__) && defined(__ARM_NEON) && defined(__ORDER_LITTLE_ENDIAN__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && !defined(BYTECONV_ONLY_SCALAR)
#define BYTECONV_NEON_BASELINE 1
#endif

// Each vector implementation's table, or null where the build target has none. Callers check the
// CPU first, except for the NEON table, which is there exactly when the target's baseline has it.
const Kernels* neonKernels() noexcept;
const Kernels* sse41Kernels() noexcept;
const Kernels* avx2Kernels() noexcept;
const Kernels* avx512Kernels() noexcept;

const StreamingKernels* sse41StreamingKernels() noexcept;
const StreamingKernels* avx2StreamingKernels() noexcept;
const StreamingKernels* avx512StreamingKernels() noexcept;

}  // namespace byteconv::kernels

#endif  // BYTECONV_DISPATCH_TABLES_H
