// SPDX-License-Identifier: MIT
#include <CUtilHexStr.h>

// Forwards to the library's hex check and returns its verdict unchanged.
bool parentAcceptsHex(const char* text) {
  return CUtilHexStr::isHexStr(text);
}
