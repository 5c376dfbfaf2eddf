// SPDX-License-Identifier: MIT
// Conversions of a single byte to and from short texts.
//
// Narrow text is zero-terminated `char`; wide text is zero-terminated 16-bit `unsigned short`
// units, whatever the platform's `wchar_t`, also given as `char16_t` (or, where 16 bits wide,
// `wchar_t`) units. Hex digits written are always uppercase. No member allocates, throws or
// keeps state; a refused call returns false and writes nothing.
#ifndef BYTECONV_CUTILBYTE_H
#define BYTECONV_CUTILBYTE_H

#include "byteconv_export.h"
#include "byteconv_version.h"
#include "byteconv_wide.h"

class CUtilByte {
 public:
  // Writes the two hex digits of `value` and a terminator: `output` must hold 3 units.
  // Returns false, writing nothing, when `output` is null.
  BYTECONV_API static bool toHexStr(unsigned char value, char* const output) noexcept;
  BYTECONV_API static bool toHexWcStr(unsigned char value, unsigned short* const output) noexcept;

  // Writes the eight binary digits of `value`, most significant first, and a terminator:
  // `output` must hold 9 units. Returns false, writing nothing, when `output` is null.
  BYTECONV_API static bool toBinStr(unsigned char value, char* const output) noexcept;
  BYTECONV_API static bool toBinWcStr(unsigned char value, unsigned short* const output) noexcept;

  // Writes the decimal digits of `value` (1 to 3, no leading zero) and a terminator: `output`
  // must hold digits + 1 units, 4 at most; nothing after the terminator is touched. Returns
  // false, writing nothing, when `output` is null.
  BYTECONV_API static bool toDecStr(unsigned char value, char* const output) noexcept;
  BYTECONV_API static bool toDecWcStr(unsigned char value, unsigned short* const output) noexcept;

  // Reads one byte from a text of exactly two hex digits of either case ("aB" gives 0xAB).
  // Any other text, and a null one, is refused: false, and `value` keeps its contents. Never
  // reads past the text's terminator.
  BYTECONV_API static bool fromHexStr(const char* const text, unsigned char& value) noexcept;
  BYTECONV_API static bool fromHexWcStr(const unsigned short* const text,
                                        unsigned char& value) noexcept;

  BYTECONV_API CUtilByte& operator=(const CUtilByte& other) noexcept;

  // The wide members for `char16_t` units, and for `wchar_t` ones where they are 16 bits wide
  // (byteconv_wide.h): the same units, passed on as `unsigned short`.
  template <class Unit>
  static typename byteconv_detail::IfWideUnit<Unit, bool>::type toHexWcStr(
      unsigned char value, Unit* const output) noexcept {
    return toHexWcStr(value, reinterpret_cast<unsigned short*>(output));
  }
  template <class Unit>
  static typename byteconv_detail::IfWideUnit<Unit, bool>::type toBinWcStr(
      unsigned char value, Unit* const output) noexcept {
    return toBinWcStr(value, reinterpret_cast<unsigned short*>(output));
  }
  template <class Unit>
  static typename byteconv_detail::IfWideUnit<Unit, bool>::type toDecWcStr(
      unsigned char value, Unit* const output) noexcept {
    return toDecWcStr(value, reinterpret_cast<unsigned short*>(output));
  }
  template <class Unit>
  static typename byteconv_detail::IfWideUnit<Unit, bool>::type fromHexWcStr(
      const Unit* const text, unsigned char& value) noexcept {
    return fromHexWcStr(reinterpret_cast<const unsigned short*>(text), value);
  }
};

#endif  // BYTECONV_CUTILBYTE_H
