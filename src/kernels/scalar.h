// SPDX-License-Identifier: MIT
// Scalar hex kernels: the definition of every bulk conversion, written once over the text unit
// (`char` for narrow text, `unsigned short` for wide text).
//
// Kernels trust their arguments: callers have checked pointers and sizes. They never allocate
// and never read or write outside the ranges their contracts name.
#ifndef BYTECONV_KERNELS_SCALAR_H
#define BYTECONV_KERNELS_SCALAR_H

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace byteconv::kernels {

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
inline constexpr unsigned char kNotHexDigit = 0xFF;

// Value of each 8-bit code as a hex digit, or kNotHexDigit.
constexpr std::array<unsigned char, 256> makeNibbleTable() {
  std::array<unsigned char, 256> table{};
  for (unsigned code = 0; code < 256; ++code) {
    table[code] = kNotHexDigit;
    if (code >= '0' && code <= '9') table[code] = static_cast<unsigned char>(code - '0');
    if (code >= 'A' && code <= 'F') table[code] = static_cast<unsigned char>(code - 'A' + 10);
    if (code >= 'a' && code <= 'f') table[code] = static_cast<unsigned char>(code - 'a' + 10);
  }
  return table;
}
inline constexpr std::array<unsigned char, 256> kNibbleOfCode = makeNibbleTable();

// The unit's code as an unsigned number: a narrow `char` 0x80 is 0x80, never negative.
template <class Unit>
constexpr unsigned codeOf(Unit unit) {
  return static_cast<std::make_unsigned_t<Unit>>(unit);
}

// The unit `at` units into `text`, read as bytes: a wide text may sit at an odd address (callers
// on x86 pass them from packed buffers, and the library serves them), so no read assumes a unit's
// alignment. It compiles to the plain load.
template <class Unit>
inline Unit unitAt(const Unit* text, std::size_t at) {
  Unit unit;
  std::memcpy(&unit, text + at, sizeof unit);
  return unit;
}

// 0 to 15 for a hex digit of either case; kNotHexDigit for every other unit, including wide
// units whose low byte happens to be a digit.
template <class Unit>
constexpr unsigned nibbleOf(Unit unit) {
  const unsigned code = codeOf(unit);
  return code < kNibbleOfCode.size() ? kNibbleOfCode[code] : kNotHexDigit;
}

// The two uppercase digits of every byte, high nibble first: one lookup per byte.
constexpr std::array<std::array<char, 2>, 256> makeHexPairTable() {
  std::array<std::array<char, 2>, 256> table{};
  for (unsigned value = 0; value < 256; ++value) {
    table[value] = {kUpperHexDigits[value >> 4], kUpperHexDigits[value & 0x0F]};
  }
  return table;
}
inline constexpr std::array<std::array<char, 2>, 256> kHexPairOf = makeHexPairTable();

// Writes the two uppercase digits of `value`, high nibble first; no terminator.
template <class Unit>
inline void writeHexPair(unsigned char value, Unit* out) {
  out[0] = static_cast<Unit>(kHexPairOf[value][0]);
  out[1] = static_cast<Unit>(kHexPairOf[value][1]);
}

// True when `text` is a hex string (even length, digits only); then `length` is its length.
// Reads no further than the first unit that decides the answer.
template <class Unit>
bool scanHexString(const Unit* text, std::size_t& length) {
  std::size_t at = 0;
  for (; unitAt(text, at) != 0; ++at) {
    if (nibbleOf(unitAt(text, at)) == kNotHexDigit) return false;
  }
  if (at % 2 != 0) return false;
  length = at;
  return true;
}

// Writes the 2 * count digits of `bytes` and a terminator: 2 * count + 1 units.
template <class Unit>
void encode(const unsigned char* bytes, std::size_t count, Unit* out) {
  for (std::size_t i = 0; i < count; ++i)
    writeHexPair(bytes[i], out + 2 * i);
  out[2 * count] = 0;
}

// Writes the pairs of `bytes` with one space between them and a terminator: 3 * count units,
// and 1 when count is 0.
template <class Unit>
void encodeSpaced(const unsigned char* bytes, std::size_t count, Unit* out) {
  if (count == 0) {
    out[0] = 0;
    return;
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    writeHexPair(bytes[i], out + 3 * i);
    out[3 * i + 2] = static_cast<Unit>(' ');
  }
  writeHexPair(bytes[count - 1], out + 3 * (count - 1));
  out[3 * count - 1] = 0;
}

// Decodes `pairs` pairs of `digits`, which the caller has validated, into `out`.
template <class Unit>
void decode(const Unit* digits, std::size_t pairs, unsigned char* out) {
  for (std::size_t i = 0; i < pairs; ++i) {
    const unsigned high = nibbleOf(unitAt(digits, 2 * i));
    const unsigned low = nibbleOf(unitAt(digits, 2 * i + 1));
    out[i] = static_cast<unsigned char>(high << 4 | low);
  }
}

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_SCALAR_H
