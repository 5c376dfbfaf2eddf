// SPDX-License-Identifier: MIT
// The streaming test's table fixture, which finds a table the CPU supports by name and fails
// where the CPU runs one the library does not list, and test names made from table names.
#ifndef BYTECONV_TESTS_KERNEL_TABLES_H
#define BYTECONV_TESTS_KERNEL_TABLES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>

#include "cpu_features.h"
#include "impl/kernels.h"

// The table of a supported-table list with the given name, or null when the CPU lacks it.
template <class List>
auto tableNamed(const List& list, const std::string& name)
    -> std::decay_t<decltype(list.tables[0])> {
  for (std::size_t i = 0; i < list.count; ++i) {
    if (name == list.tables[i]->name) return list.tables[i];
  }
  return nullptr;
}

// The baseline's table, SSE2 on x86-64 and NEON on little-endian 64-bit Arm, is in every build
// whose members may leave the scalar path.
#if (defined(__x86_64__) ||                                                  \
     (defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)) && \
    !defined(BYTECONV_ONLY_SCALAR)
constexpr bool kBaselineInBuild = true;
#else
constexpr bool kBaselineInBuild = false;
#endif

// The table named by the test's parameter; skipped where the CPU cannot run it.
class KernelTableTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    table_ = tableNamed(byteconv::kernels::supportedKernels(), GetParam());
    if (table_ != nullptr) return;
    const auto runnable = cpu::expectedKernels(kBaselineInBuild);
    if (std::find(runnable.begin(), runnable.end(), GetParam()) != runnable.end())
      FAIL() << GetParam() << " runs on this CPU but the library does not list it";
    GTEST_SKIP() << GetParam() << " is not supported by this CPU";
  }
  const byteconv::kernels::Kernels& table() const { return *table_; }

 private:
  const byteconv::kernels::Kernels* table_ = nullptr;
};

// A table name as a test name: "sse4.1" becomes "sse4_1".
struct TableTestName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name = info.param;
    for (char& c : name)
      c = c == '.' ? '_' : c;
    return name;
  }
};

#endif  // BYTECONV_TESTS_KERNEL_TABLES_H
