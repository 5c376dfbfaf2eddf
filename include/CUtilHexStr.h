// SPDX-License-Identifier: MIT
// Hex strings of narrow text: validation, byte arrays to hex text and back.
//
// A hex string has an even length (possibly 0) and only the digits 0-9, A-F, a-f. Array members
// return -1 for a refused argument and write nothing then; otherwise they return a count. No
// member allocates, throws or keeps state, and each runs in time linear in its input.
#ifndef BYTECONV_CUTILHEXSTR_H
#define BYTECONV_CUTILHEXSTR_H

#include "byteconv_export.h"
#include "byteconv_version.h"

class CUtilHexStr {
 public:
  // True when `text` is a hex string; false for a null text.
  BYTECONV_API static bool isHexStr(const char* text) noexcept;

  // Writes the uppercase hex text of the first n = min(count, capacity / 2) bytes and a
  // terminator, and returns 2n, the digits written. `capacity` counts digits only, so `output`
  // must hold 2n + 1 units. Returns -1, writing nothing, when `output` is null, when `bytes` is
  // null and `count` is not 0, or when `count` or `capacity` is negative.
  BYTECONV_API static int fromByteArray(const unsigned char* bytes, int count, char* const output,
                                        int capacity) noexcept;

  // As fromByteArray, with one space between consecutive pairs (none after the last). `output`
  // must hold 3n units, and at least 1; separators are not counted in `capacity` or the result.
  BYTECONV_API static int fromByteArrayWithWS(const unsigned char* bytes, int count,
                                              char* const output, int capacity) noexcept;

  // Decodes the hex string `text` into `bytes` and returns the bytes written: the smaller of
  // `capacity` and half the text's length. The whole text is validated first, also beyond what
  // `capacity` lets be decoded. Returns -1, writing nothing, when `text` is no hex string, when
  // `bytes` is null or when `capacity` is negative.
  BYTECONV_API static int toByteArray(const char* text, unsigned char* bytes,
                                      int capacity) noexcept;

  BYTECONV_API CUtilHexStr& operator=(const CUtilHexStr& other) noexcept;
};

#endif  // BYTECONV_CUTILHEXSTR_H
