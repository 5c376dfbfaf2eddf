// SPDX-License-Identifier: MIT
#include "CUtilHexStr.h"

#include "kernels/variants.h"

// Where the symbols are resolved at load time, resolvers.cpp defines these members; on the other
// x86 targets each call goes to the variant chosen for it, elsewhere to hex_text.h.
#if !defined(BYTECONV_RESOLVED_MEMBERS)

#if defined(BYTECONV_VARIANTS)

bool CUtilHexStr::isHexStr(const char* text) noexcept {
  BYTECONV_CALL_VARIANT(true, isHexStr, text);
}

int CUtilHexStr::fromByteArray(const unsigned char* bytes, int count, char* const output,
                               int capacity) noexcept {
  BYTECONV_CALL_VARIANT(false, fromByteArray, bytes, count, output, capacity);
}

int CUtilHexStr::fromByteArrayWithWS(const unsigned char* bytes, int count, char* const output,
                                     int capacity) noexcept {
  BYTECONV_CALL_VARIANT(false, fromByteArrayWithWS, bytes, count, output, capacity);
}

int CUtilHexStr::toByteArray(const char* text, unsigned char* bytes, int capacity) noexcept {
  BYTECONV_CALL_VARIANT(true, toByteArray, text, bytes, capacity);
}

#else

#include "hex_text.h"

bool CUtilHexStr::isHexStr(const char* text) noexcept {
  return byteconv::isHexText(text);
}

int CUtilHexStr::fromByteArray(const unsigned char* bytes, int count, char* const output,
                               int capacity) noexcept {
  return byteconv::bytesToHexText(bytes, count, output, capacity);
}

int CUtilHexStr::fromByteArrayWithWS(const unsigned char* bytes, int count, char* const output,
                                     int capacity) noexcept {
  return byteconv::bytesToSpacedHexText(bytes, count, output, capacity);
}

int CUtilHexStr::toByteArray(const char* text, unsigned char* bytes, int capacity) noexcept {
  return byteconv::hexTextToBytes(text, bytes, capacity);
}

#endif

#endif

CUtilHexStr& CUtilHexStr::operator=(const CUtilHexStr&) noexcept = default;
