// SPDX-License-Identifier: MIT
#include "CUtilHexWcStr.h"

#include "hex_text.h"
#include "kernels/variants.h"

// Where the symbols are resolved at load time, resolvers.cpp defines these members.
#if !defined(BYTECONV_RESOLVED_MEMBERS)

bool CUtilHexWcStr::isHexWcStr(const unsigned short* text) noexcept {
  return byteconv::isHexText(text);
}

int CUtilHexWcStr::fromByteArray(const unsigned char* bytes, int count,
                                 unsigned short* const output, int capacity) noexcept {
  // Sizes count 16-bit units, not bytes of memory: four input bytes with capacity 8 need nine
  // units, which is 18 bytes of output.
  return byteconv::bytesToHexText(bytes, count, output, capacity);
}

int CUtilHexWcStr::fromByteArrayWithWS(const unsigned char* bytes, int count,
                                       unsigned short* const output, int capacity) noexcept {
  // Three bytes return 6 though eight units precede the terminator, so the result is not the
  // terminator's index.
  return byteconv::bytesToSpacedHexText(bytes, count, output, capacity);
}

int CUtilHexWcStr::toByteArray(const unsigned short* text, unsigned char* bytes,
                               int capacity) noexcept {
  return byteconv::hexTextToBytes(text, bytes, capacity);
}

#endif

// Stands outside the #if, since BYTECONV_RESOLVED_MEMBERS leaves out only the four members above.
CUtilHexWcStr& CUtilHexWcStr::operator=(const CUtilHexWcStr&) noexcept = default;
