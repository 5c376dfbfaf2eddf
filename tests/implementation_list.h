// SPDX-License-Identifier: MIT
// The implementation test's two axes: the implementations this CPU runs, as the test finds them
// with cpuid, and the operations each one is checked on.
//
// Each implementation is a row holding what the library lists for it: its kernel table and its
// streaming table, taken from the registry's enumeration of implementations and each one's own
// tables (never through the choice the library makes), and its variant's entry points, the members
// and the C functions, taken from the list of this target's variants. A row that lacks a table or
// entry points the CPU's implementation should have fails every case that needs them: nothing is
// skipped for being missing.
#ifndef BYTECONV_TESTS_IMPLEMENTATION_LIST_H
#define BYTECONV_TESTS_IMPLEMENTATION_LIST_H

#include <ostream>
#include <string>
#include <vector>

#include "dispatch/variants.h"
#include "impl/kernels.h"

namespace implementations {

using byteconv::kernels::Kernels;
using byteconv::kernels::StreamingKernels;
using byteconv::kernels::variants::EntryPoints;

struct Runnable {
  std::string name;                             // the registry's name, or "checked"
  const Kernels* table = nullptr;               // null where the library lists none
  bool expectsTable = false;                    // every implementation has one but SSE2
  const StreamingKernels* streaming = nullptr;  // null where the library lists none
  bool expectsStreaming = false;                // the x86 vector implementations but SSE2
  const EntryPoints* entryPoints = nullptr;     // null where the variant list lacks it
  bool expectsEntryPoints = false;
  bool checked = false;  // the variant valgrind's access-checking tools get
};

// Every implementation of this build that the CPU runs, oldest first, then the checked variant
// where the target has one.
std::vector<Runnable> runnableImplementations();

// One row of the table of operations: what it checks, a kernel table, a streaming table or a
// variant's entry points, and how.
struct Operation {
  const char* name;  // the first part of its cases' names
  void (*checkTable)(const Kernels& table);
  void (*checkStreaming)(const StreamingKernels& table);
  void (*checkEntryPoints)(const EntryPoints& entryPoints);
  // It reads whole aligned blocks of a text through the entry points, so it runs only where the
  // tool running the test lets a vector variant be chosen: valgrind's access checkers get the
  // checked one alone.
  bool scansWholeBlocks;
};

inline Operation ofTable(const char* name, void (*check)(const Kernels&)) {
  return {name, check, nullptr, nullptr, false};
}
inline Operation ofStreamingTable(const char* name, void (*check)(const StreamingKernels&)) {
  return {name, nullptr, check, nullptr, false};
}
inline Operation ofEntryPoints(const char* name, void (*check)(const EntryPoints&),
                               bool scansWholeBlocks) {
  return {name, nullptr, nullptr, check, scansWholeBlocks};
}

// The operations of each part of the test, one file each.
std::vector<Operation> kernelOperations();
std::vector<Operation> textKernelOperations();
std::vector<Operation> memberOperations();
std::vector<Operation> cFunctionOperations();
std::vector<Operation> streamingOperations();

// The scalar definition every table is checked against.
inline const Kernels& scalar() {
  return byteconv::kernels::scalarKernels();
}

}  // namespace implementations

#endif  // BYTECONV_TESTS_IMPLEMENTATION_LIST_H
