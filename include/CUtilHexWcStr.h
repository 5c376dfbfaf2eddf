// SPDX-License-Identifier: MIT
// Hex strings of wide text (16-bit units: `unsigned short`, `char16_t`, or `wchar_t` where it is
// 16 bits wide): validation, byte arrays to hex text and back.
//
// A hex string has an even length (possibly 0) and only the digits 0-9, A-F, a-f. Array members
// return -1 for a refused argument and write nothing then; otherwise they return a count. No
// member allocates, throws or keeps state, and each runs in time linear in its input.
#ifndef BYTECONV_CUTILHEXWCSTR_H
#define BYTECONV_CUTILHEXWCSTR_H

#include "byteconv_export.h"
#include "byteconv_version.h"
#include "byteconv_wide.h"

class CUtilHexWcStr {
 public:
  // True when `text` is a hex string; false for a null text.
  BYTECONV_API static bool isHexWcStr(const unsigned short* text) noexcept;

  // Writes the uppercase hex text of the first n = min(count, capacity / 2) bytes and a
  // terminator, and returns 2n, the digits written. `capacity` counts digits only, so `output`
  // must hold 2n + 1 units. Returns -1, writing nothing, when `output` is null, when `bytes` is
  // null and `count` is not 0, or when `count` or `capacity` is negative.
  BYTECONV_API static int fromByteArray(const unsigned char* bytes, int count,
                                        unsigned short* const output, int capacity) noexcept;

  // As fromByteArray, with one space between consecutive pairs (none after the last). `output`
  // must hold 3n units, and at least 1; separators are not counted in `capacity` or the result.
  BYTECONV_API static int fromByteArrayWithWS(const unsigned char* bytes, int count,
                                              unsigned short* const output, int capacity) noexcept;

  // Decodes the hex string `text` into `bytes` and returns the bytes written: the smaller of
  // `capacity` and half the text's length. The whole text is validated first, also beyond what
  // `capacity` lets be decoded. Returns -1, writing nothing, when `text` is no hex string, when
  // `bytes` is null or when `capacity` is negative.
  BYTECONV_API static int toByteArray(const unsigned short* text, unsigned char* bytes,
                                      int capacity) noexcept;

  BYTECONV_API CUtilHexWcStr& operator=(const CUtilHexWcStr& other) noexcept;

  // The members for `char16_t` units, and for `wchar_t` ones where they are 16 bits wide
  // (byteconv_wide.h): the same units, passed on as `unsigned short`.
  template <class Unit>
  static typename byteconv_detail::IfWideUnit<Unit, bool>::type isHexWcStr(
      const Unit* text) noexcept {
    return isHexWcStr(reinterpret_cast<const unsigned short*>(text));
  }
  template <class Unit>
  static typename byteconv_detail::IfWideUnit<Unit, int>::type fromByteArray(
      const unsigned char* bytes, int count, Unit* const output, int capacity) noexcept {
    return fromByteArray(bytes, count, reinterpret_cast<unsigned short*>(output), capacity);
  }
  template <class Unit>
  static typename byteconv_detail::IfWideUnit<Unit, int>::type fromByteArrayWithWS(
      const unsigned char* bytes, int count, Unit* const output, int capacity) noexcept {
    return fromByteArrayWithWS(bytes, count, reinterpret_cast<unsigned short*>(output), capacity);
  }
  template <class Unit>
  static typename byteconv_detail::IfWideUnit<Unit, int>::type toByteArray(const Unit* text,
                                                                           unsigned char* bytes,
                                                                           int capacity) noexcept {
    return toByteArray(reinterpret_cast<const unsigned short*>(text), bytes, capacity);
  }
};

#endif  // BYTECONV_CUTILHEXWCSTR_H
