// SPDX-License-Identifier: MIT
// The list of this target's variants and their functions, for the tests, fuzzers and bench. The
// library's own calls never read it: they reach a variant through its resolver or its call switch
// (variants.h).
#include "dispatch/variants.h"

#if defined(BYTECONV_VARIANTS)

namespace byteconv::kernels::variants {

namespace {

// Each field takes the overload of its own type.
#define BYTECONV_ENTRY_POINT_OF(NAME, FIELD, FUNCTION, ...) NAME::FUNCTION,
#define BYTECONV_ENTRY_POINTS(NAME, UNUSED) \
  EntryPoints{#NAME, Variant::NAME, BYTECONV_FOR_EACH_ENTRY_POINT(BYTECONV_ENTRY_POINT_OF, NAME)},
const EntryPoints kVariants[] = {BYTECONV_FOR_EACH_VARIANT(BYTECONV_ENTRY_POINTS, ~)};
#undef BYTECONV_ENTRY_POINTS
#undef BYTECONV_ENTRY_POINT_OF

}  // namespace

EntryPointList variantsOfTarget() noexcept {
  return {kVariants, sizeof kVariants / sizeof kVariants[0]};
}

}  // namespace byteconv::kernels::variants

#endif
