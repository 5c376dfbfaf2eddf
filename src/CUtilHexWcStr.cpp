// SPDX-License-Identifier: MIT
#include "CUtilHexWcStr.h"

#include "kernels/variants.h"

// Where the symbols are resolved at load time, resolvers.cpp defines these members; on the other
// x86 targets each call goes to the variant chosen for it, elsewhere to hex_text.h.
#if !defined(BYTECONV_RESOLVED_MEMBERS)

#if defined(BYTECONV_VARIANTS)

bool CUtilHexWcStr::isHexWcStr(const unsigned short* text) noexcept {
  BYTECONV_CALL_VARIANT(true, isHexWcStr, text);
}

int CUtilHexWcStr::fromByteArray(const unsigned char* bytes, int count,
                                 unsigned short* const output, int capacity) noexcept {
  BYTECONV_CALL_VARIANT(false, fromByteArray, bytes, count, output, capacity);
}

int CUtilHexWcStr::fromByteArrayWithWS(const unsigned char* bytes, int count,
                                       unsigned short* const output, int capacity) noexcept {
  BYTECONV_CALL_VARIANT(false, fromByteArrayWithWS, bytes, count, output, capacity);
}

int CUtilHexWcStr::toByteArray(const unsigned short* text, unsigned char* bytes,
                               int capacity) noexcept {
  BYTECONV_CALL_VARIANT(true, toByteArray, text, bytes, capacity);
}

#else

#include "hex_text.h"

bool CUtilHexWcStr::isHexWcStr(const unsigned short* text) noexcept {
  return byteconv::isHexText(text);
}

int CUtilHexWcStr::fromByteArray(const unsigned char* bytes, int count,
                                 unsigned short* const output, int capacity) noexcept {
  return byteconv::bytesToHexText(bytes, count, output, capacity);
}

int CUtilHexWcStr::fromByteArrayWithWS(const unsigned char* bytes, int count,
                                       unsigned short* const output, int capacity) noexcept {
  return byteconv::bytesToSpacedHexText(bytes, count, output, capacity);
}

int CUtilHexWcStr::toByteArray(const unsigned short* text, unsigned char* bytes,
                               int capacity) noexcept {
  return byteconv::hexTextToBytes(text, bytes, capacity);
}

#endif

#endif

CUtilHexWcStr& CUtilHexWcStr::operator=(const CUtilHexWcStr&) noexcept = default;
