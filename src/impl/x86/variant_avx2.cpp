// SPDX-License-Identifier: MIT
// The members' AVX2 variant (variants.h): the short paths built with AVX2's encodings, the AVX2
// block loops for longer inputs. Built with -mavx2; resolved to only on a CPU with AVX2, SSE4.1
// and SSSE3.
#include "dispatch/registry.h"
#include "impl/generic/variant_members.h"
#include "impl/x86/avx2_members.h"
#include "impl/x86/short_paths.h"

BYTECONV_COMPILED_FOR(avx2);

#if defined(BYTECONV_X86_VARIANTS)

namespace byteconv::kernels {

namespace {

struct Avx2Kit : members::Avx2BlockLoops {
  using Short = members::CommonShortPaths;
  static constexpr bool kShortTexts = true;
  static const Kernels& table() { return *avx2Kernels(); }
  static constexpr std::size_t kVectorBytes = 32;
};

}  // namespace

}  // namespace byteconv::kernels

BYTECONV_DEFINE_PLAIN_MEMBERS(avx2, Avx2Kit)
BYTECONV_DEFINE_C_FUNCTIONS(avx2, Avx2Kit)

#if !defined(BYTECONV_BASELINE_VARIANTS)
// Where no SSE2 baseline is built (32-bit x86) the spaced members are defined here, with the
// table's loops for every count; elsewhere with the baseline's short path (variant_baseline.cpp).
BYTECONV_DEFINE_SPACED_MEMBERS(avx2, members::TableSpacedKit<avx2Kernels>)
#endif

#endif
