// SPDX-License-Identifier: MIT
// Conversions of a single byte to and from short texts.
//
// Narrow text is zero-terminated `char`; wide text is zero-terminated 16-bit `unsigned short`
// units, whatever the platform's `wchar_t`. Hex digits written are always uppercase. No member
// allocates, throws or keeps state; a refused call returns false and writes nothing.
#ifndef BYTECONV_CUTILBYTE_H
#define BYTECONV_CUTILBYTE_H

#include "byteconv/version.h"
#include "byteconv_export.h"

class BYTECONV_API CUtilByte {
 public:
  // Writes the two hex digits of `value` and a terminator: `output` must hold 3 units.
  // Returns false, writing nothing, when `output` is null.
  static bool toHexStr(unsigned char value, char* const output) noexcept;
  static bool toHexWcStr(unsigned char value, unsigned short* const output) noexcept;

  // Writes the eight binary digits of `value`, most significant first, and a terminator:
  // `output` must hold 9 units. Returns false, writing nothing, when `output` is null.
  static bool toBinStr(unsigned char value, char* const output) noexcept;
  static bool toBinWcStr(unsigned char value, unsigned short* const output) noexcept;

  // Writes the decimal digits of `value` (1 to 3, no leading zero) and a terminator: `output`
  // must hold digits + 1 units, 4 at most; nothing after the terminator is touched. Returns
  // false, writing nothing, when `output` is null.
  static bool toDecStr(unsigned char value, char* const output) noexcept;
  static bool toDecWcStr(unsigned char value, unsigned short* const output) noexcept;

  // Reads one byte from a text of exactly two hex digits of either case ("aB" gives 0xAB).
  // Any other text, and a null one, is refused: false, and `value` keeps its contents. Never
  // reads past the text's terminator.
  static bool fromHexStr(const char* const text, unsigned char& value) noexcept;
  static bool fromHexWcStr(const unsigned short* const text, unsigned char& value) noexcept;

  CUtilByte& operator=(const CUtilByte& other) noexcept;
};

#endif  // BYTECONV_CUTILBYTE_H
