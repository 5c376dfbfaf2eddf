// SPDX-License-Identifier: MIT
// Picks the kernel table for the running CPU.
//
// The choice is the registry's, made on every call rather than cached: the library keeps no
// mutable state of its own, and the query reads the flags that the compiler runtime fills once
// per process. This is the path of the DLLs and of systems without GNU
// indirect functions; on x86-64 ELF with glibc the members' symbols are resolved once, at load
// time, to whole-member variants (variants.h), and only longer inputs reach these tables.
#include "kernels/kernels.h"

#include "dispatch/registry.h"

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

#if !defined(BYTECONV_X86_KERNELS)

const Kernels* sse41Kernels() noexcept {
  return nullptr;
}
const Kernels* avx2Kernels() noexcept {
  return nullptr;
}

#endif

namespace {

using dispatch::Implementation;

// Each implementation's own table, or null where the build has none. The AVX-512 implementation
// takes the AVX2 table's block loops for long inputs.
const Kernels* tableOf(Implementation implementation) {
  switch (implementation) {
    case Implementation::sse2:
      return sse2Kernels();
    case Implementation::sse41:
      return sse41Kernels();
    case Implementation::avx2:
    case Implementation::avx512:
      return avx2Kernels();
    case Implementation::neon:
      return neonKernels();
    case Implementation::scalar:
      break;
  }
  return &scalarKernels();
}

}  // namespace

KernelList supportedKernels() noexcept {
  return tablesOn<Kernels>(dispatch::cpuFeatures(), tableOf);
}

// The SSE2 table serves short inputs only: on a CPU with SSE2 alone, long ones take the scalar
// definition.
const Kernels& chosenKernels() noexcept {
  const Implementation best = dispatch::bestFor(dispatch::cpuFeatures());
  if (best == Implementation::sse2) return scalarKernels();
  const Kernels* table = tableOf(best);
  return table != nullptr ? *table : scalarKernels();
}

}  // namespace byteconv::kernels
