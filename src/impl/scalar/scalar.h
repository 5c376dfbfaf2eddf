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

#include "impl/kernels.h"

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

// Stores `code` as the unit `at` units into `out`, as bytes, for the reasons unitAt() reads so;
// also a caller's char16_t text is then written as the bytes it holds, never through an
// `unsigned short` lvalue. It compiles to the plain store.
template <class Unit>
inline void putUnit(Unit* out, std::size_t at, unsigned code) {
  const auto unit = static_cast<Unit>(code);
  std::memcpy(out + at, &unit, sizeof unit);
}

// 0 to 15 for a hex digit of either case; kNotHexDigit for every other unit, including wide
// units whose low byte happens to be a digit.
template <class Unit>
constexpr unsigned nibbleOf(Unit unit) {
  const unsigned code = codeOf(unit);
  return code < kNibbleOfCode.size() ? kNibbleOfCode[code] : kNotHexDigit;
}

inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

using HexPairTable = std::array<std::array<char, 2>, 256>;

// The two digits of every byte, high nibble first: one lookup per byte.
constexpr HexPairTable makeHexPairTable(const char (&digits)[17] = kUpperHexDigits) {
  HexPairTable table{};
  for (unsigned value = 0; value < 256; ++value) {
    table[value] = {digits[value >> 4], digits[value & 0x0F]};
  }
  return table;
}
inline constexpr HexPairTable kHexPairOf = makeHexPairTable();
inline constexpr HexPairTable kLowerHexPairOf = makeHexPairTable(kLowerHexDigits);

// Writes the two uppercase digits of `value`, high nibble first; no terminator.
template <class Unit>
inline void writeHexPair(unsigned char value, Unit* out) {
  putUnit(out, 0, static_cast<unsigned char>(kHexPairOf[value][0]));
  putUnit(out, 1, static_cast<unsigned char>(kHexPairOf[value][1]));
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
  putUnit(out, 2 * count, 0);
}

// Writes the pairs of `bytes` with one space between them and a terminator: 3 * count units,
// and 1 when count is 0.
template <class Unit>
void encodeSpaced(const unsigned char* bytes, std::size_t count, Unit* out) {
  if (count == 0) {
    putUnit(out, 0, 0);
    return;
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    writeHexPair(bytes[i], out + 3 * i);
    putUnit(out, 3 * i + 2, ' ');
  }
  writeHexPair(bytes[count - 1], out + 3 * (count - 1));
  putUnit(out, 3 * count - 1, 0);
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

// The length-delimited kernels of the C interface follow: they read and write exactly the units
// their counts name, and no terminator.

// Writes the 2 * count digits of `bytes`, lowercase when `lower` is set.
template <class Unit>
void encodeDigits(const unsigned char* bytes, std::size_t count, Unit* out, bool lower) {
  const HexPairTable& pairs = lower ? kLowerHexPairOf : kHexPairOf;
  for (std::size_t i = 0; i < count; ++i) {
    putUnit(out, 2 * i, static_cast<unsigned char>(pairs[bytes[i]][0]));
    putUnit(out, 2 * i + 1, static_cast<unsigned char>(pairs[bytes[i]][1]));
  }
}

// Writes the pairs of `bytes`, at least one, with one space between them: 3 * count - 1 units.
template <class Unit>
void encodeSpacedDigits(const unsigned char* bytes, std::size_t count, Unit* out, bool lower) {
  for (std::size_t i = 0; i + 1 < count; ++i) {
    encodeDigits(bytes + i, 1, out + 3 * i, lower);
    putUnit(out, 3 * i + 2, ' ');
  }
  encodeDigits(bytes + count - 1, 1, out + 3 * (count - 1), lower);
}

// The index of the first unit of text[0, length) that is no hex digit, or `length`.
template <class Unit>
std::size_t findNotDigit(const Unit* text, std::size_t length) {
  std::size_t at = 0;
  while (at < length && nibbleOf(unitAt(text, at)) != kNotHexDigit)
    ++at;
  return at;
}

// ASCII white space: space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool isWhiteSpace(unsigned code) {
  return code == ' ' || (code >= '\t' && code <= '\r');
}

// How many units of a text are hex digits.
template <class Unit>
std::size_t countDigits(const Unit* text, std::size_t length) {
  std::size_t digits = 0;
  for (std::size_t at = 0; at < length; ++at)
    digits += nibbleOf(unitAt(text, at)) != kNotHexDigit;
  return digits;
}

// Finds where a text whose white space is skipped stops being hex, and counts its digits.
template <class Unit>
SpacedScan scanSpaced(const Unit* text, std::size_t length) {
  SpacedScan scan{0, 0};
  for (; scan.stop < length; ++scan.stop) {
    const Unit unit = unitAt(text, scan.stop);
    if (nibbleOf(unit) != kNotHexDigit) {
      ++scan.digits;
    } else if (!isWhiteSpace(codeOf(unit))) {
      break;
    }
  }
  return scan;
}

// Decodes text[0, length), which scanSpaced found to be digits and white space only with an even
// number of digits, skipping the white space. Each byte is written after both its digits are
// read, so `out` may be the text's own memory or start before it.
template <class Unit>
void decodeSpaced(const Unit* text, std::size_t length, unsigned char* out) {
  std::size_t written = 0;
  unsigned high = kNotHexDigit;
  for (std::size_t at = 0; at < length; ++at) {
    const unsigned nibble = nibbleOf(unitAt(text, at));
    if (nibble == kNotHexDigit) continue;
    if (high == kNotHexDigit) {
      high = nibble;
    } else {
      out[written++] = static_cast<unsigned char>(high << 4 | nibble);
      high = kNotHexDigit;
    }
  }
}

// The primitives type of the scalar definition: the narrowest `Tail` of the vector primitives
// (generic/block_loops.h), whose loops instantiated for it are the functions above.
struct Scalar {};

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_SCALAR_H
