// SPDX-License-Identifier: MIT
// Every operation of every implementation this CPU runs, against the scalar definition or an
// independent model: the table of operations (kernel_cases.cpp, text_kernel_cases.cpp,
// member_cases.cpp, c_function_cases.cpp, streaming_cases.cpp) crossed with the implementations the
// test finds the CPU runs with cpuid (implementation_list.h). An implementation the CPU runs whose
// table or entry points the library does not list fails, and one the CPU lacks is no row at all.
// Test names are the operation's and then the implementation's: `--gtest_filter=*_avx2` runs one
// implementation, `*/KernelScan*` one operation.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "cpu_features.h"
#include "dispatch/checking_tools.h"
#include "dispatch/registry.h"
#include "dispatch/tables.h"
#include "implementation_list.h"

namespace implementations {

namespace {

namespace dispatch = byteconv::dispatch;
namespace variants = byteconv::kernels::variants;

// The baseline's table, NEON on little-endian 64-bit Arm, is in every build whose members may
// leave the scalar path.
#if defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && \
    !defined(BYTECONV_ONLY_SCALAR)
constexpr bool kNeonInBuild = true;
#else
constexpr bool kNeonInBuild = false;
#endif

// The registry's implementation of that name, if this build holds one.
bool registryHas(const std::string& name, dispatch::Implementation& found) {
  for (std::size_t each = 0; each < dispatch::kImplementations; ++each) {
    const auto implementation = static_cast<dispatch::Implementation>(each);
    if (dispatch::inBuild(implementation) && name == dispatch::nameOf(implementation)) {
      found = implementation;
      return true;
    }
  }
  return false;
}

// Each implementation's own table, as its sources provide it. The SSE2 implementation has none:
// its variant's long inputs take the scalar definition.
const Kernels* ownTableOf(dispatch::Implementation implementation) {
  switch (implementation) {
    case dispatch::Implementation::scalar:
      return &scalar();
    case dispatch::Implementation::sse2:
      return nullptr;
    case dispatch::Implementation::sse41:
      return byteconv::kernels::sse41Kernels();
    case dispatch::Implementation::avx2:
      return byteconv::kernels::avx2Kernels();
    case dispatch::Implementation::avx512:
      return byteconv::kernels::avx512Kernels();
    case dispatch::Implementation::neon:
      return byteconv::kernels::neonKernels();
  }
  return nullptr;
}

// Each implementation's own streaming table, null for one that has none: every vector
// implementation but SSE2's (whose long inputs take the scalar definition) and NEON's (no
// streaming store). A new implementation fails to compile here until it says which.
const StreamingKernels* ownStreamingTableOf(dispatch::Implementation implementation) {
  switch (implementation) {
    case dispatch::Implementation::sse41:
      return byteconv::kernels::sse41StreamingKernels();
    case dispatch::Implementation::avx2:
      return byteconv::kernels::avx2StreamingKernels();
    case dispatch::Implementation::avx512:
      return byteconv::kernels::avx512StreamingKernels();
    case dispatch::Implementation::scalar:
    case dispatch::Implementation::sse2:
    case dispatch::Implementation::neon:
      break;
  }
  return nullptr;
}

// The table `ownTable` gives the implementation named so, when the registry holds it and the
// table says it is that implementation's.
template <class Table>
const Table* tableNamed(const std::string& name,
                        const Table* (*ownTable)(dispatch::Implementation)) {
  dispatch::Implementation implementation{};
  if (!registryHas(name, implementation)) return nullptr;
  const Table* table = ownTable(implementation);
  return table != nullptr && name == table->name ? table : nullptr;
}

// The variant of an implementation, by the test's own naming.
std::string variantNameOf(const std::string& implementation) {
  if (implementation == "sse2") return "baseline";
  if (implementation == "sse4.1") return "sse41";
  return implementation;
}

const EntryPoints* entryPointsNamed(const std::string& variant) {
  const variants::EntryPointList list = variants::variantsOfTarget();
  for (std::size_t at = 0; at < list.count; ++at) {
    if (variant == list.items[at].name) return &list.items[at];
  }
  return nullptr;
}

}  // namespace

std::vector<Runnable> runnableImplementations() {
  std::vector<Runnable> rows;
  for (const std::string& name : cpu::runnableImplementations()) {
    Runnable row;
    row.name = name;
    row.table = tableNamed(name, ownTableOf);
    row.expectsTable = name != "sse2" && (name != "neon" || kNeonInBuild);
    row.streaming = tableNamed(name, ownStreamingTableOf);
    row.expectsStreaming = name != "scalar" && name != "sse2" && name != "neon";
    row.entryPoints = entryPointsNamed(variantNameOf(name));
    row.expectsEntryPoints = name != "neon" || kNeonInBuild;
    rows.push_back(row);
  }
#if defined(BYTECONV_BASELINE_VARIANTS)
  Runnable checked;
  checked.name = "checked";
  checked.entryPoints = entryPointsNamed("checked");
  checked.expectsEntryPoints = true;
  checked.checked = true;
  rows.push_back(checked);
#endif
  return rows;
}

namespace {

// One operation of one implementation.
struct Case {
  Operation operation;
  Runnable implementation;
};

// The cases' names in gtest's messages. Without this gtest prints a case's bytes, its padding
// among them, which memcheck reports as uninitialised.
void PrintTo(const Case& each, std::ostream* out) {
  *out << each.operation.name << " of " << each.implementation.name;
}

std::vector<Operation> everyOperation() {
  std::vector<Operation> all;
  for (auto part : {kernelOperations, textKernelOperations, memberOperations, cFunctionOperations,
                    streamingOperations}) {
    const std::vector<Operation> operations = part();
    all.insert(all.end(), operations.begin(), operations.end());
  }
  return all;
}

bool hasItsSubject(const Operation& operation, const Runnable& implementation) {
  if (operation.checkTable != nullptr) return implementation.expectsTable;
  if (operation.checkStreaming != nullptr) return implementation.expectsStreaming;
  return implementation.expectsEntryPoints;
}

std::vector<Case> everyCase() {
  std::vector<Case> cases;
  for (const Runnable& implementation : runnableImplementations()) {
    for (const Operation& operation : everyOperation()) {
      if (hasItsSubject(operation, implementation)) cases.push_back({operation, implementation});
    }
  }
  return cases;
}

class ImplementationTest : public ::testing::TestWithParam<Case> {};

TEST_P(ImplementationTest, MatchesTheDefinition) {
  const Operation& operation = GetParam().operation;
  const Runnable& implementation = GetParam().implementation;
  if (operation.checkTable != nullptr) {
    if (implementation.table == nullptr)
      FAIL() << implementation.name << " runs on this CPU but the library lists no table for it";
    operation.checkTable(*implementation.table);
    return;
  }
  if (operation.checkStreaming != nullptr) {
    if (implementation.streaming == nullptr)
      FAIL() << implementation.name
             << " runs on this CPU but the library lists no streaming table for it";
    operation.checkStreaming(*implementation.streaming);
    return;
  }
  if (implementation.entryPoints == nullptr)
    FAIL() << implementation.name << " runs on this CPU but the library lists no variant for it";
  if (operation.scansWholeBlocks && byteconv::kernels::runningUnderAccessChecker() &&
      !implementation.checked)
    GTEST_SKIP() << implementation.name << " is never chosen under this tool";
  operation.checkEntryPoints(*implementation.entryPoints);
}

// "sse4.1" becomes "sse4_1".
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = std::string(info.param.operation.name) + "_" + info.param.implementation.name;
  for (char& c : name)
    c = c == '.' ? '_' : c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Implementations, ImplementationTest, ::testing::ValuesIn(everyCase()),
                         caseName);

}  // namespace

}  // namespace implementations
