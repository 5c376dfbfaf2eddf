// SPDX-License-Identifier: MIT
#include "CUtilByte.h"

#include "impl/scalar/scalar.h"

namespace {

using byteconv::kernels::kNotHexDigit;
using byteconv::kernels::nibbleOf;
using byteconv::kernels::putUnit;
using byteconv::kernels::unitAt;

// Converts a single byte to hex, binary or decimal text and reads it back from hex, for narrow and
// 16-bit units alike. The templates hold the logic once; each public member forwards to one of
// them, and its pointer type picks the unit. A null text pointer gives false before anything is
// read or written. The writers take no capacity, so the caller must provide room for the digits
// and the terminating zero.
template <class Unit>
bool writeHex(unsigned char value, Unit* output) noexcept {
  if (output == nullptr) return false;
  byteconv::kernels::writeHexPair(value, output);
  // The terminator follows the two digits, so the output needs three units.
  putUnit(output, 2, 0);
  return true;
}

// Leading zeros are kept, so the output always takes nine units, terminator included.
template <class Unit>
bool writeBinary(unsigned char value, Unit* output) noexcept {
  if (output == nullptr) return false;
  for (int bit = 0; bit < 8; ++bit) {
    // Bit 0 lands at index 7, which puts the highest bit first: 5 becomes 00000101.
    putUnit(output, static_cast<std::size_t>(7 - bit), '0' + ((value >> bit) & 1u));
  }
  putUnit(output, 8, 0);
  return true;
}

// Writes exactly digits + 1 units: no leading zeros, nothing after the terminator.
template <class Unit>
bool writeDecimal(unsigned char value, Unit* output) noexcept {
  if (output == nullptr) return false;
  // Zero still counts as one digit, so it is written as "0" and not as an empty text.
  const int digits = value > 99 ? 3 : value > 9 ? 2 : 1;
  putUnit(output, static_cast<std::size_t>(digits), 0);
  unsigned rest = value;
  // Remainders yield the lowest digit first, hence the backward fill: 205 puts 5 at index 2, 0 at
  // 1, 2 at 0.
  for (int at = digits - 1; at >= 0; --at) {
    putUnit(output, static_cast<std::size_t>(at), '0' + rest % 10);
    rest /= 10;
  }
  return true;
}

// Accepts exactly two hex digits; the second unit is read only when the first is a digit, and
// the terminator only when both are, so nothing past a short text is touched.
template <class Unit>
bool readHexPair(const Unit* text, unsigned char& value) noexcept {
  if (text == nullptr) return false;
  const unsigned high = nibbleOf(unitAt(text, 0));
  if (high == kNotHexDigit) return false;
  const unsigned low = nibbleOf(unitAt(text, 1));
  if (low == kNotHexDigit || unitAt(text, 2) != 0) return false;
  // Assigned only after all checks, so a rejected text leaves the caller's value unchanged; "2A"
  // gives 2 << 4 | 10 = 42.
  value = static_cast<unsigned char>(high << 4 | low);
  return true;
}

}  // namespace

bool CUtilByte::toHexStr(unsigned char value, char* const output) noexcept {
  return writeHex(value, output);
}

bool CUtilByte::toHexWcStr(unsigned char value, unsigned short* const output) noexcept {
  return writeHex(value, output);
}

bool CUtilByte::toBinStr(unsigned char value, char* const output) noexcept {
  return writeBinary(value, output);
}

bool CUtilByte::toBinWcStr(unsigned char value, unsigned short* const output) noexcept {
  return writeBinary(value, output);
}

// Four units hold any result, since 255 is the longest.
bool CUtilByte::toDecStr(unsigned char value, char* const output) noexcept {
  return writeDecimal(value, output);
}

bool CUtilByte::toDecWcStr(unsigned char value, unsigned short* const output) noexcept {
  return writeDecimal(value, output);
}

bool CUtilByte::fromHexStr(const char* const text, unsigned char& value) noexcept {
  return readHexPair(text, value);
}

bool CUtilByte::fromHexWcStr(const unsigned short* const text, unsigned char& value) noexcept {
  return readHexPair(text, value);
}

CUtilByte& CUtilByte::operator=(const CUtilByte&) noexcept = default;
