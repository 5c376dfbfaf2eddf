// SPDX-License-Identifier: MIT
// The variant tests' view of the library's list of this target's variants, and whether this CPU
// runs each one, as the tests find its features with cpuid.
#ifndef BYTECONV_TESTS_VARIANT_LIST_H
#define BYTECONV_TESTS_VARIANT_LIST_H

#include <vector>

#include "cpu_features.h"
#include "dispatch/variants.h"

#if defined(BYTECONV_VARIANTS)

inline bool cpuRuns(byteconv::kernels::variants::Variant variant) {
  using byteconv::kernels::variants::Variant;
  const cpu::Features found = cpu::features();
  switch (variant) {
    case Variant::avx512:
      return cpu::runsAvx512(found);
    case Variant::avx2:
      return cpu::runsAvx2(found);
    case Variant::sse41:
      return cpu::runsSse41(found);
    default:
      return true;
  }
}

// Each variant of the library's list, made into a test's own row by `rowOf`.
template <class Row, class RowOf>
std::vector<Row> variantRows(RowOf rowOf) {
  const auto list = byteconv::kernels::variants::variantsOfTarget();
  std::vector<Row> rows;
  for (std::size_t at = 0; at < list.count; ++at)
    rows.push_back(rowOf(list.items[at]));
  return rows;
}

#endif

#endif  // BYTECONV_TESTS_VARIANT_LIST_H
