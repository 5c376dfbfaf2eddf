// SPDX-License-Identifier: MIT
// byteconv_hex_encode_groups and its 16-bit twin (byteconv.h): the digits come from the plain
// encode, written at the end of the output, and each group then moves forward to its place.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byteconv.h"

namespace {

constexpr std::size_t kMaxResult = PTRDIFF_MAX;

bool present(const void* pointer, std::size_t size) {
  return pointer != nullptr || size == 0;
}

std::ptrdiff_t encodePlain(char* text, std::size_t capacity, const unsigned char* bytes,
                           std::size_t count, unsigned flags) {
  return byteconv_hex_encode(text, capacity, bytes, count, flags);
}

std::ptrdiff_t encodePlain(std::uint16_t* text, std::size_t capacity, const unsigned char* bytes,
                           std::size_t count, unsigned flags) {
  return byteconv_hex_encode16(text, capacity, bytes, count, flags);
}

// Moves `groups` groups of kUnits units each from `from`, where they lie back to back, to `to`,
// one space after each. `to` is at or before `from`, and each group's place ends before the
// next group's digits begin, so every group is read before anything is written over it.
template <std::size_t kUnits, class Unit>
Unit* spreadOne(Unit* to, const Unit* from) {
  Unit digits[kUnits];
  std::memcpy(digits, from, sizeof digits);
  std::memcpy(to, digits, sizeof digits);
  to[kUnits] = ' ';
  return to + kUnits + 1;
}

// Two groups a step: a second group's digits lie beyond what the first one's place takes.
template <std::size_t kUnits, class Unit>
Unit* spreadFixed(Unit* to, const Unit* from, std::size_t groups) {
  for (; groups >= 2; groups -= 2, from += 2 * kUnits) {
    to = spreadOne<kUnits>(to, from);
    to = spreadOne<kUnits>(to, from + kUnits);
  }
  return groups > 0 ? spreadOne<kUnits>(to, from) : to;
}

template <class Unit>
Unit* spread(Unit* to, const Unit* from, std::size_t groups, std::size_t units) {
  switch (units) {
    case 2:
      return spreadFixed<2>(to, from, groups);
    case 4:
      return spreadFixed<4>(to, from, groups);
    case 8:
      return spreadFixed<8>(to, from, groups);
    case 16:
      return spreadFixed<16>(to, from, groups);
    default:
      // Unit by unit, forward: a group's place starts at or before its digits. (No memmove: the
      // library needs nothing of the C library.)
      for (; groups > 0; --groups) {
        for (std::size_t i = 0; i < units; ++i)
          to[i] = from[i];
        from += units;
        to[units] = ' ';
        to += units + 1;
      }
      return to;
  }
}

template <class Unit>
std::ptrdiff_t encodeGroups(Unit* text, std::size_t capacity, const unsigned char* bytes,
                            std::size_t count, std::size_t group, unsigned flags) {
  if ((flags & ~BYTECONV_LOWER) != 0) return BYTECONV_ERR_ARGUMENT;
  if (!present(text, capacity) || !present(bytes, count)) return BYTECONV_ERR_ARGUMENT;
  if (count > kMaxResult / 2) return BYTECONV_ERR_ARGUMENT;
  if (count == 0) return 0;
  if (group == 0 || group > count) group = count;
  const std::size_t spaces = (count - 1) / group;
  if (2 * count > kMaxResult - spaces) return BYTECONV_ERR_ARGUMENT;
  const std::size_t units = 2 * count + spaces;
  if (capacity < units) return BYTECONV_ERR_SPACE;
  Unit* const digits = text + spaces;
  encodePlain(digits, 2 * count, bytes, count, flags);
  // The last group stays where its digits were written.
  spread(text, digits, spaces, 2 * group);
  return static_cast<std::ptrdiff_t>(units);
}

}  // namespace

extern "C" {

std::ptrdiff_t byteconv_hex_encode_groups(char* text, std::size_t capacity,
                                          const unsigned char* bytes, std::size_t count,
                                          std::size_t group, unsigned flags) {
  return encodeGroups(text, capacity, bytes, count, group, flags);
}

std::ptrdiff_t byteconv_hex_encode_groups16(std::uint16_t* text, std::size_t capacity,
                                            const unsigned char* bytes, std::size_t count,
                                            std::size_t group, unsigned flags) {
  return encodeGroups(text, capacity, bytes, count, group, flags);
}

}  // extern "C"
