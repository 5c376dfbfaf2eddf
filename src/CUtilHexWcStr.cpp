// SPDX-License-Identifier: MIT
#include "CUtilHexWcStr.h"

#include "dispatch/variants.h"

// Where the symbols are resolved at load time, resolvers.cpp defines these members; elsewhere
// each call goes to the variant chosen for it.
#if !defined(BYTECONV_RESOLVED_MEMBERS)

bool CUtilHexWcStr::isHexWcStr(const unsigned short* text) noexcept {
  BYTECONV_CALL_VARIANT(true, isHexWcStr(text));
}

int CUtilHexWcStr::fromByteArray(const unsigned char* bytes, int count,
                                 unsigned short* const output, int capacity) noexcept {
  BYTECONV_CALL_VARIANT(false, fromByteArray(bytes, count, output, capacity));
}

int CUtilHexWcStr::fromByteArrayWithWS(const unsigned char* bytes, int count,
                                       unsigned short* const output, int capacity) noexcept {
  BYTECONV_CALL_VARIANT(false, fromByteArrayWithWS(bytes, count, output, capacity));
}

int CUtilHexWcStr::toByteArray(const unsigned short* text, unsigned char* bytes,
                               int capacity) noexcept {
  BYTECONV_CALL_VARIANT(true, toByteArray(text, bytes, capacity));
}

#endif

// Stands outside the #if, since BYTECONV_RESOLVED_MEMBERS leaves out only the four members above.
CUtilHexWcStr& CUtilHexWcStr::operator=(const CUtilHexWcStr&) noexcept = default;
