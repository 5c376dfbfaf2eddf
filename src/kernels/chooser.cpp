// SPDX-License-Identifier: MIT
// Picks the kernel table for the running CPU.
//
// The choice is made on every call from the compiler's CPU-feature query rather than cached:
// the library keeps no mutable state of its own, and the query is a load and a bit test of the
// flags that the compiler runtime fills once per process (it also checks that the operating
// system saves the AVX registers). This is the path of the DLLs and of systems without GNU
// indirect functions; on x86-64 ELF with glibc the members' symbols are resolved once, at load
// time, to whole-member variants (variants.h), and only longer inputs reach these tables.
#include "kernels/kernels.h"

#if defined(BYTECONV_SSE2_BASELINE)
#include "kernels/sse2.h"
#endif

namespace byteconv::kernels {

#if defined(BYTECONV_SSE2_BASELINE)

namespace {

// The table of the SSE2 paths the members take for short inputs, so that they are tested like
// every other table. It has no scan of its own.
constexpr Kernels kSse2 = {
    Sse2::kName,
    sse2::encode<char>,
    sse2::encode<Wide>,
    sse2::encodeSpaced<char>,
    sse2::encodeSpaced<Wide>,
    scanHexString<char>,
    scanHexString<Wide>,
    sse2::decode<char>,
    sse2::decode<Wide>,
};

}  // namespace

const Kernels* sse2Kernels() noexcept {
  return &kSse2;
}

#else

const Kernels* sse2Kernels() noexcept {
  return nullptr;
}

#endif

#if defined(BYTECONV_X86_KERNELS)

KernelList supportedKernels() noexcept {
  KernelList list{{&scalarKernels(), nullptr, nullptr, nullptr}, 1};
  if (sse2Kernels() != nullptr) list.tables[list.count++] = sse2Kernels();
  if (cpuHasSse41()) list.tables[list.count++] = sse41Kernels();
  if (cpuHasAvx2()) list.tables[list.count++] = avx2Kernels();
  return list;
}

const Kernels& chosenKernels() noexcept {
#if defined(BYTECONV_ONLY_SCALAR)
  return scalarKernels();  // a build for checking tools that follow the scalar path
#else
  if (cpuHasAvx2()) return *avx2Kernels();
  if (cpuHasSse41()) return *sse41Kernels();
  return scalarKernels();
#endif
}

#else

const Kernels* sse41Kernels() noexcept {
  return nullptr;
}
const Kernels* avx2Kernels() noexcept {
  return nullptr;
}

// Elsewhere the baseline decides: NEON on 64-bit Arm, the scalar definition on the rest.
KernelList supportedKernels() noexcept {
  KernelList list{{&scalarKernels(), nullptr, nullptr, nullptr}, 1};
  if (neonKernels() != nullptr) list.tables[list.count++] = neonKernels();
  return list;
}

const Kernels& chosenKernels() noexcept {
  return neonKernels() != nullptr ? *neonKernels() : scalarKernels();
}

#endif

}  // namespace byteconv::kernels
