// SPDX-License-Identifier: MIT
// A buffer surrounded and pre-filled with a canary value, so a test sees every unit a call
// wrote: a stray write before, after or beyond the expected output shows as a changed canary.
#ifndef BYTECONV_TESTS_GUARDED_BUFFER_H
#define BYTECONV_TESTS_GUARDED_BUFFER_H

#include <cstddef>
#include <vector>

template <class Unit>
class GuardedBuffer {
 public:
  static constexpr Unit kCanary = static_cast<Unit>(0xA5A5);
  static constexpr std::size_t kGuard = 64;

  // `size` usable units starting `offset` units into an over-allocated block, so a test can
  // place the buffer at any alignment.
  explicit GuardedBuffer(std::size_t size, std::size_t offset = 0)
      : storage_(kGuard + offset + size + kGuard, kCanary), start_(kGuard + offset), size_(size) {}

  Unit* data() { return storage_.data() + start_; }
  std::size_t size() const { return size_; }

  // True when no unit outside [from, from + count) of the buffer (guards included) changed.
  bool untouchedOutside(std::size_t from, std::size_t count) const {
    for (std::size_t i = 0; i < storage_.size(); ++i) {
      const bool inside = i >= start_ + from && i < start_ + from + count;
      if (!inside && storage_[i] != kCanary) return false;
    }
    return true;
  }
  bool untouched() const { return untouchedOutside(0, 0); }
  // True when every unit, guards included, equals the other buffer's.
  bool sameAs(const GuardedBuffer& other) const { return storage_ == other.storage_; }

 private:
  std::vector<Unit> storage_;
  std::size_t start_;
  std::size_t size_;
};

#endif  // BYTECONV_TESTS_GUARDED_BUFFER_H
