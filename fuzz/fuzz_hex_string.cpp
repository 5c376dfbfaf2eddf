// SPDX-License-Identifier: MIT
// isHexStr and isHexWcStr, and every vector scan against the scalar one, on texts anywhere in
// memory and on texts that end right before an inaccessible page.
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>

#include "fuzz_support.h"
#include "guard_page.h"

namespace {

bool isHex(const char* text) {
  return CUtilHexStr::isHexStr(text);
}
bool isHex(const fuzz::Wide* text) {
  return CUtilHexWcStr::isHexWcStr(text);
}

template <class Unit>
void checkScans(const Unit* text) {
  std::size_t expectedLength = 0;
  const bool expected = byteconv::kernels::scanOf(fuzz::scalar(), text)(text, expectedLength);
  fuzz::check(isHex(text) == expected, "public validation differs from the scalar scan");
  for (const fuzz::Kernels* kernel : fuzz::vectorKernels()) {
    std::size_t length = 0;
    fuzz::check(byteconv::kernels::scanOf(*kernel, text)(text, length) == expected,
                "vector scan differs from the scalar scan");
    fuzz::check(!expected || length == expectedLength, "vector scan measured another length");
  }
}

template <class Unit>
void checkEverywhere(const std::vector<Unit>& text) {
  checkScans(text.data());
  static GuardedPage page;
  const std::size_t bytes = text.size() * sizeof(Unit);
  if (!page.usable() || bytes > page.size()) return;
  Unit* placed = reinterpret_cast<Unit*>(page.end() - bytes);
  std::memcpy(placed, text.data(), bytes);
  checkScans(static_cast<const Unit*>(placed));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkEverywhere(fuzz::narrowText(data, size));
  checkEverywhere(fuzz::wideText(data, size));
  fuzz::check(!CUtilHexStr::isHexStr(nullptr) && !CUtilHexWcStr::isHexWcStr(nullptr),
              "null text accepted");
  return 0;
}
