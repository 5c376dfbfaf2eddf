// SPDX-License-Identifier: MIT
// The kernel table of each implementation, and those of the running CPU.
//
// The choice is the registry's, made on every call rather than cached: the library keeps no
// mutable state of its own. The members and C functions reach these tables through their
// variants (variants.h), which take them for longer inputs; the tests, fuzzers and bench list
// them.
#include "dispatch/tables.h"

#include "dispatch/registry.h"

namespace byteconv::kernels {

#if !defined(BYTECONV_X86_KERNELS)

const Kernels* sse41Kernels() noexcept {
  return nullptr;
}
const Kernels* avx2Kernels() noexcept {
  return nullptr;
}
const StreamingKernels* sse41StreamingKernels() noexcept {
  return nullptr;
}
const StreamingKernels* avx2StreamingKernels() noexcept {
  return nullptr;
}

#endif

#if !defined(BYTECONV_AVX512_KERNELS)

const Kernels* avx512Kernels() noexcept {
  return nullptr;
}
const StreamingKernels* avx512StreamingKernels() noexcept {
  return nullptr;
}

#endif

namespace {

using dispatch::Implementation;

// Each implementation's own table, or null where the build has none. The SSE2 implementation has
// none: its variant's long inputs take the scalar definition.
const Kernels* tableOf(Implementation implementation) {
  switch (implementation) {
    case Implementation::sse2:
      return nullptr;
    case Implementation::sse41:
      return sse41Kernels();
    case Implementation::avx2:
      return avx2Kernels();
    case Implementation::avx512:
      return avx512Kernels();
    case Implementation::neon:
      return neonKernels();
    case Implementation::scalar:
      break;
  }
  return &scalarKernels();
}

const StreamingKernels* streamingTableOf(Implementation implementation) {
  switch (implementation) {
    case Implementation::sse41:
      return sse41StreamingKernels();
    case Implementation::avx2:
      return avx2StreamingKernels();
    case Implementation::avx512:
      return avx512StreamingKernels();
    default:
      return nullptr;
  }
}

}  // namespace

TableList<StreamingKernels> supportedStreamingKernels() noexcept {
  return tablesOn<StreamingKernels>(dispatch::cpuFeatures(), streamingTableOf);
}

KernelList supportedKernels() noexcept {
  return tablesOn<Kernels>(dispatch::cpuFeatures(), tableOf);
}

const Kernels& chosenKernels() noexcept {
  const Kernels* table = tableOf(dispatch::bestFor(dispatch::cpuFeatures()));
  return table != nullptr ? *table : scalarKernels();
}

}  // namespace byteconv::kernels
