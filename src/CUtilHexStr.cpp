// SPDX-License-Identifier: MIT
#include "CUtilHexStr.h"

#include "dispatch/variants.h"

// Where the symbols are resolved at load time, resolvers.cpp defines these members; elsewhere
// each call goes to the variant chosen for it.
#if !defined(BYTECONV_RESOLVED_MEMBERS)

bool CUtilHexStr::isHexStr(const char* text) noexcept {
  BYTECONV_CALL_VARIANT(true, isHexStr(text));
}

int CUtilHexStr::fromByteArray(const unsigned char* bytes, int count, char* const output,
                               int capacity) noexcept {
  BYTECONV_CALL_VARIANT(false, fromByteArray(bytes, count, output, capacity));
}

int CUtilHexStr::fromByteArrayWithWS(const unsigned char* bytes, int count, char* const output,
                                     int capacity) noexcept {
  BYTECONV_CALL_VARIANT(false, fromByteArrayWithWS(bytes, count, output, capacity));
}

int CUtilHexStr::toByteArray(const char* text, unsigned char* bytes, int capacity) noexcept {
  BYTECONV_CALL_VARIANT(true, toByteArray(text, bytes, capacity));
}

#endif

// Outside the #if, so it is defined here even where resolvers.cpp defines the others.
CUtilHexStr& CUtilHexStr::operator=(const CUtilHexStr&) noexcept = default;
