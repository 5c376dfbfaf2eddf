// SPDX-License-Identifier: MIT
// The members' SSE4.1 variant (variants.h): the short paths built with SSSE3's byte shuffle and
// SSE4.1, the SSE4.1 block loops for longer inputs. Built with -msse4.1 -mssse3; resolved to only
// on a CPU with both.
#include "dispatch/registry.h"
#include "impl/generic/variant_members.h"
#include "impl/x86/short_paths.h"

BYTECONV_COMPILED_FOR(sse41);

#if defined(BYTECONV_X86_VARIANTS)

namespace byteconv::kernels {

namespace {

const Kernels& sse41Table() {
  return *sse41Kernels();
}

struct Sse41Kit : members::TableLoops<sse41Table> {
  using Short = members::CommonShortPaths;
  static constexpr bool kShortTexts = true;
  static constexpr std::size_t kVectorBytes = 16;
};

}  // namespace

}  // namespace byteconv::kernels

BYTECONV_DEFINE_PLAIN_MEMBERS(sse41, Sse41Kit)
BYTECONV_DEFINE_C_FUNCTIONS(sse41, Sse41Kit)

#if !defined(BYTECONV_BASELINE_VARIANTS)
// Where no SSE2 baseline is built (32-bit x86) the spaced members are defined here, with the
// table's loops for every count; elsewhere with the baseline's short path (variant_baseline.cpp).
BYTECONV_DEFINE_SPACED_MEMBERS(sse41, members::TableSpacedKit<sse41Kernels>)
#endif

#endif
