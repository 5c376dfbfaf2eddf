// SPDX-License-Identifier: MIT
// Texts and outputs placed against inaccessible memory on either side: starting a few bytes after
// an inaccessible page, so a read or write before them faults, and ending a few bytes before one,
// so one past them faults. The offsets take every alignment within a vector block, odd addresses
// of wide units among them; only the library reads or writes through such a unit pointer, the
// tests keep to memcpy.
#ifndef BYTECONV_TESTS_PAGE_EDGES_H
#define BYTECONV_TESTS_PAGE_EDGES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "guard_page.h"

constexpr std::size_t kStartOffsets = 64;  // bytes between the page's start and the placement
constexpr std::size_t kEndOffsets = 8;     // bytes between the placement's end and the page's end

// Calls `visit(address)` for every place of `bytes` bytes against either edge of the page, up to
// the first fatal failure.
template <class Visit>
void forEachPageEdge(const GuardedPage& page, std::size_t bytes, Visit visit) {
  for (std::size_t offset = 0; offset < kStartOffsets + kEndOffsets; ++offset) {
    if (::testing::Test::HasFatalFailure()) return;
    visit(offset < kStartOffsets ? page.begin() + offset
                                 : page.end() - (offset - kStartOffsets) - bytes);
  }
}

template <class Unit>
Unit* placeUnits(unsigned char* at, const std::vector<Unit>& units) {
  if (!units.empty()) std::memcpy(at, units.data(), units.size() * sizeof(Unit));
  return reinterpret_cast<Unit*>(at);
}

template <class Unit>
std::vector<Unit> unitsAt(const void* at, std::size_t count) {
  std::vector<Unit> units(count);
  if (count != 0) std::memcpy(units.data(), at, count * sizeof(Unit));
  return units;
}

// Canaries in the page's bytes around an output of `bytes` bytes at `at`: a stray write near it
// changes one.
class CanariesAround {
 public:
  static constexpr unsigned char kCanary = 0xA5;
  static constexpr std::size_t kReach = 64;

  CanariesAround(const GuardedPage& page, unsigned char* at, std::size_t bytes)
      : from_(at - std::min(kReach, static_cast<std::size_t>(at - page.begin()))),
        to_(at + bytes + std::min(kReach, static_cast<std::size_t>(page.end() - (at + bytes)))),
        at_(at),
        bytes_(bytes) {
    std::memset(from_, kCanary, static_cast<std::size_t>(to_ - from_));
  }
  bool untouched() const {
    for (const unsigned char* byte = from_; byte < to_; ++byte) {
      const bool inside = byte >= at_ && byte < at_ + bytes_;
      if (!inside && *byte != kCanary) return false;
    }
    return true;
  }

 private:
  unsigned char* from_;
  unsigned char* to_;
  unsigned char* at_;
  std::size_t bytes_;
};

#endif  // BYTECONV_TESTS_PAGE_EDGES_H
