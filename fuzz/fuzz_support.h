// What the fuzz targets share: the kernel tables to check, buffers with guard units, and a stop
// that libFuzzer reports with the input that caused it.
#ifndef BYTECONV_FUZZ_SUPPORT_H
#define BYTECONV_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernels/kernels.h"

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

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}
inline void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

// `size` usable units between two guards of a canary value; equal() compares whole buffers,
// guards included, so a stray write anywhere shows.
template <class Unit>
class Guarded {
 public:
  static constexpr std::size_t kGuard = 32;
  static constexpr Unit kCanary = static_cast<Unit>(0xA5A5);

  explicit Guarded(std::size_t size) : storage_(size + 2 * kGuard, kCanary), size_(size) {}
  Unit* data() { return storage_.data() + kGuard; }
  std::size_t size() const { return size_; }
  bool equal(const Guarded& other) const { return storage_ == other.storage_; }
  bool untouched() const {
    for (Unit unit : storage_) {
      if (unit != kCanary) return false;
    }
    return true;
  }
  bool guardsIntact() const {
    for (std::size_t i = 0; i < kGuard; ++i) {
      if (storage_[i] != kCanary || storage_[kGuard + size_ + i] != kCanary) return false;
    }
    return true;
  }

 private:
  std::vector<Unit> storage_;
  std::size_t size_;
};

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
