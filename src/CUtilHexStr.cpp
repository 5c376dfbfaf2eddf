// SPDX-License-Identifier: MIT
#include "CUtilHexStr.h"

#include "hex_text.h"
#include "kernels/variants.h"

// Where the symbols are resolved at load time, resolvers.cpp defines these members.
#if !defined(BYTECONV_RESOLVED_MEMBERS)

bool CUtilHexStr::isHexStr(const char* text) noexcept {
  return byteconv::isHexText(text);
}

int CUtilHexStr::fromByteArray(const unsigned char* bytes, int count, char* const output,
                               int capacity) noexcept {
  // With count 5 and capacity 7, 7 / 2 leaves three bytes: six digits and a terminator are written
  // and 6 is returned.
  return byteconv::bytesToHexText(bytes, count, output, capacity);
}

int CUtilHexStr::fromByteArrayWithWS(const unsigned char* bytes, int count, char* const output,
                                     int capacity) noexcept {
  return byteconv::bytesToSpacedHexText(bytes, count, output, capacity);
}

int CUtilHexStr::toByteArray(const char* text, unsigned char* bytes, int capacity) noexcept {
  // For 0A1B2C a capacity of 2 gives the bytes 0A and 1B and returns 2.
  return byteconv::hexTextToBytes(text, bytes, capacity);
}

#endif

// Outside the #if, so it is defined here even where resolvers.cpp defines the others.
CUtilHexStr& CUtilHexStr::operator=(const CUtilHexStr&) noexcept = default;
