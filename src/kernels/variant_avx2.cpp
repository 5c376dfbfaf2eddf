// SPDX-License-Identifier: MIT
// The members' AVX2 variant (variants.h): the short paths built with AVX2's encodings, the AVX2
// block loops for longer inputs. Built with -mavx2; resolved to only on a CPU with AVX2, SSE4.1
// and SSSE3.
#include "dispatch/registry.h"
#include "kernels/variant_members.h"

BYTECONV_COMPILED_FOR(avx2);

#if defined(BYTECONV_RESOLVED_MEMBERS)

namespace byteconv::kernels {

namespace {

struct Avx2Kit : members::Avx2BlockLoops {
  using Short = members::CommonShortPaths;
  static constexpr bool kShortTexts = true;
  static const TextKernels& textTable() { return *avx2TextKernels(); }
};

}  // namespace

}  // namespace byteconv::kernels

BYTECONV_DEFINE_PLAIN_MEMBERS(avx2, Avx2Kit)
BYTECONV_DEFINE_C_FUNCTIONS(avx2, Avx2Kit)

#endif
