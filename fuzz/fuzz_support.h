// SPDX-License-Identifier: MIT
// What the fuzz targets share: the kernel tables to check, the input's ints and texts, and a stop
// that libFuzzer reports with the input that caused it.
#ifndef BYTECONV_FUZZ_SUPPORT_H
#define BYTECONV_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dispatch/registry.h"
#include "dispatch/variants.h"
#include "guarded_buffer.h"
#include "impl/kernels.h"

namespace fuzz {

using byteconv::kernels::Kernels;
using byteconv::kernels::Wide;

inline const Kernels& scalar() {
  return byteconv::kernels::scalarKernels();
}

// The vector tables the CPU supports (the scalar one is the definition they are checked against).
inline std::vector<const Kernels*> vectorKernels() {
  std::vector<const Kernels*> tables;
  const auto list = byteconv::kernels::supportedKernels();
  for (std::size_t i = 0; i < list.count; ++i) {
    if (list.tables[i] != &scalar()) tables.push_back(list.tables[i]);
  }
  return tables;
}

// The members and C functions of the variant an input runs beside the bound ones: one of those the
// registry lists for this CPU, taken from the input, so that the fuzzer reaches every variant,
// also those the entry points do not bind here.
using Variant = byteconv::kernels::variants::EntryPoints;
inline std::vector<Variant> runnableVariants() {
  namespace variants = byteconv::kernels::variants;
  std::vector<Variant> found;
  const auto runnable = byteconv::dispatch::runnableOn(byteconv::dispatch::cpuFeatures());
  const auto list = variants::variantsOfTarget();
  for (std::size_t each = 0; each < runnable.count; ++each) {
    const variants::Variant wanted = variants::variantFor(runnable.items[each], false);
    for (std::size_t at = 0; at < list.count; ++at) {
      if (list.items[at].variant == wanted) found.push_back(list.items[at]);
    }
  }
  return found;
}

// The variant for an input of `size` bytes, or null.
inline const Variant* variantFor(std::size_t size) {
  static const std::vector<Variant> variants = runnableVariants();
  return variants.empty() ? nullptr : &variants[size % variants.size()];
}

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}
inline void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

// Reads a little-endian int from the front of the input, consuming what it used.
inline int takeInt(const std::uint8_t*& data, std::size_t& size) {
  std::uint32_t value = 0;
  const std::size_t used = size < 4 ? size : 4;
  for (std::size_t i = 0; i < used; ++i)
    value |= std::uint32_t{data[i]} << (8 * i);
  data += used;
  size -= used;
  int result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

// The input as a zero-terminated text. Narrow: one byte a unit (a zero byte ends it early).
// Wide: one byte a unit as well, so ASCII texts are easy to reach, except that 0xFE takes the
// next two bytes as one whole 16-bit unit (0xFF10, 0x0130, ...).
inline std::vector<char> narrowText(const std::uint8_t* data, std::size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back(0);
  return text;
}
inline std::vector<Wide> wideText(const std::uint8_t* data, std::size_t size) {
  std::vector<Wide> text;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFE && i + 2 < size) {
      text.push_back(static_cast<Wide>(data[i + 1] | data[i + 2] << 8));
      i += 2;
    } else {
      text.push_back(data[i]);
    }
  }
  text.push_back(0);
  return text;
}

}  // namespace fuzz

#endif  // BYTECONV_FUZZ_SUPPORT_H
