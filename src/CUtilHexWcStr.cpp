// SPDX-License-Identifier: MIT
#include "CUtilHexWcStr.h"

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

CUtilHexWcStr& CUtilHexWcStr::operator=(const CUtilHexWcStr&) noexcept = default;
