// SPDX-License-Identifier: MIT
// isHexStr and isHexWcStr, and every vector scan against the scalar one, on texts anywhere in
// memory and on texts that end right before an inaccessible page.
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>

#include "fuzz_support.h"
#include "guard_page.h"
#include "widths.h"

namespace {

// The members under test: the bound ones, or those of `variant` where it is set.
const fuzz::Variant* variant = nullptr;

bool isHex(const char* text) {
  return variant != nullptr ? variant->isHexStr(text) : CUtilHexStr::isHexStr(text);
}
bool isHex(const fuzz::Wide* text) {
  return variant != nullptr ? variant->isHexWcStr(text) : CUtilHexWcStr::isHexWcStr(text);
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

// The text where the input put it, at the end of a page, and for wide text also at an odd address
// within a block and ending one byte before an inaccessible page (callers pass such texts from
// packed buffers; no scan may read them in aligned blocks).
template <class Unit>
void checkEverywhere(const std::vector<Unit>& text, std::size_t oddOffset) {
  checkScans(text.data());
  static GuardedPage page;
  const std::size_t bytes = text.size() * sizeof(Unit);
  if (!page.usable() || bytes + 1 > page.size()) return;
  std::memcpy(page.end() - bytes, text.data(), bytes);
  checkScans(reinterpret_cast<const Unit*>(page.end() - bytes));
  if (sizeof(Unit) == 1) return;
  std::memcpy(page.end() - 1 - bytes, text.data(), bytes);
  checkScans(reinterpret_cast<const Unit*>(page.end() - 1 - bytes));
  static std::vector<unsigned char> memory;
  checkScans(placedAt(memory, oddOffset, text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t oddOffset = 1 + 2 * (size % 64);
  checkEverywhere(fuzz::narrowText(data, size), oddOffset);
  checkEverywhere(fuzz::wideText(data, size), oddOffset);
  variant = fuzz::variantFor(size);
  if (variant != nullptr) {
    checkEverywhere(fuzz::narrowText(data, size), oddOffset);
    checkEverywhere(fuzz::wideText(data, size), oddOffset);
  }
  variant = nullptr;
  fuzz::check(!CUtilHexStr::isHexStr(nullptr) && !CUtilHexWcStr::isHexWcStr(nullptr),
              "null text accepted");
  return 0;
}
