// SPDX-License-Identifier: MIT
// The members' baseline and checked variants (variants.h) and the spaced encoders of the vector
// variants. Built for the x86-64 baseline: SSE2, which every CPU of the architecture has.
#include "dispatch/registry.h"
#include "impl/generic/variant_members.h"
#include "impl/x86/short_paths.h"
#include "impl/x86/sse2.h"

BYTECONV_COMPILED_FOR(sse2);

#if defined(BYTECONV_BASELINE_VARIANTS)

namespace byteconv::kernels {

namespace {

// Longer inputs take the scalar code through its table: the SSE2 block loops serve short inputs
// only (impl/x86/sse2.h).
struct BaselineKit : members::TableLoops<scalarKernels> {
  using Short = members::CommonShortPaths;
  static constexpr bool kShortTexts = true;
  static constexpr std::size_t kVectorBytes = 16;
  static constexpr std::size_t kSpacedBytes = sse2::kShortSpacedBytes;
  template <class Unit>
  static void spacedShort(const unsigned char* bytes, std::size_t count, Unit* out) {
    sse2::encodeSpaced(bytes, count, out);
  }
  template <class Unit>
  static void spacedLong(const unsigned char* bytes, std::size_t count, Unit* out) {
    encodeSpacedOf(scalarKernels(), out)(bytes, count, out);
  }
  // The scalar scan called directly.
  template <class Unit>
  static bool scan(const Unit* text, std::size_t& length) {
    return scalarScan(text, length);
  }
};

// Unit by unit through the whole text: reads nothing outside it.
struct CheckedKit : BaselineKit {
  static constexpr bool kShortTexts = false;
};

// Short spaced arrays take the SSE2 path inlined here; below two blocks of the wider tables
// those would hand them on to a narrower table, a second call.
template <const Kernels* (*kTable)()>
struct SpacedKit {
  static constexpr std::size_t kSpacedBytes = sse2::kShortSpacedBytes;
  template <class Unit>
  static void spacedShort(const unsigned char* bytes, std::size_t count, Unit* out) {
    sse2::encodeSpaced(bytes, count, out);
  }
  template <class Unit>
  static void spacedLong(const unsigned char* bytes, std::size_t count, Unit* out) {
    encodeSpacedOf(*kTable(), out)(bytes, count, out);
  }
};

}  // namespace

}  // namespace byteconv::kernels

BYTECONV_DEFINE_PLAIN_MEMBERS(baseline, BaselineKit)
BYTECONV_DEFINE_SPACED_MEMBERS(baseline, BaselineKit)
BYTECONV_DEFINE_C_FUNCTIONS(baseline, BaselineKit)
BYTECONV_DEFINE_PLAIN_MEMBERS(checked, CheckedKit)
BYTECONV_DEFINE_SPACED_MEMBERS(checked, BaselineKit)
BYTECONV_DEFINE_C_FUNCTIONS(checked, CheckedKit)
BYTECONV_DEFINE_SPACED_MEMBERS(sse41, SpacedKit<sse41Kernels>)
BYTECONV_DEFINE_SPACED_MEMBERS(avx2, SpacedKit<avx2Kernels>)
BYTECONV_DEFINE_SPACED_MEMBERS(avx512, SpacedKit<avx2Kernels>)

#endif
