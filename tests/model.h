// SPDX-License-Identifier: MIT
// An independent model of the conversions, built from the standard library's own formatting
// and parsing, to compare the library with over whole input spaces.
#ifndef BYTECONV_TESTS_MODEL_H
#define BYTECONV_TESTS_MODEL_H

#include <byteconv.h>

#include <bitset>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace model {

inline std::string hexOf(unsigned char value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

inline std::string binaryOf(unsigned char value) {
  return std::bitset<8>(value).to_string();
}

inline std::string decimalOf(unsigned char value) {
  return std::to_string(value);
}

// A unit is a hex digit when its whole code is one of the 22 digit characters.
inline bool isHexDigit(unsigned code) {
  return code != 0 && code < 0x80 && std::strchr("0123456789abcdefABCDEF", static_cast<int>(code));
}

inline bool isHexString(const std::vector<unsigned>& codes) {
  if (codes.size() % 2 != 0) return false;
  for (unsigned code : codes) {
    if (!isHexDigit(code)) return false;
  }
  return true;
}

// The byte of a text of exactly two hex digits; nothing for any other text.
inline std::optional<unsigned char> byteOfPair(const std::vector<unsigned>& codes) {
  if (codes.size() != 2 || !isHexString(codes)) return std::nullopt;
  const char pair[3] = {static_cast<char>(codes[0]), static_cast<char>(codes[1]), 0};
  return static_cast<unsigned char>(std::strtoul(pair, nullptr, 16));
}

inline std::string hexOf(const std::vector<unsigned char>& bytes, bool spaced) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (spaced && i > 0) text += ' ';
    text += hexOf(bytes[i]);
  }
  return text;
}

inline std::vector<unsigned char> bytesOf(const std::string& hex) {
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

inline bool isWhiteSpace(unsigned code) {
  return code != 0 && code < 0x80 && std::strchr(" \t\n\v\f\r", static_cast<int>(code));
}

// What the C interface's decode makes of a length-delimited text: its bytes, or the error and
// the unit it names.
struct Decoded {
  std::ptrdiff_t result;
  std::size_t stop;
  std::vector<unsigned char> bytes;
};

// `flags` as decode takes them (BYTECONV_SKIP_SPACE, BYTECONV_SKIP_NON_DIGITS).
inline Decoded decodeText(const std::vector<unsigned>& codes, unsigned flags) {
  const bool skipSpace = (flags & BYTECONV_SKIP_SPACE) != 0;
  const bool skipAll = (flags & BYTECONV_SKIP_NON_DIGITS) != 0;
  std::string digits;
  std::size_t lastDigit = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (isHexDigit(codes[i])) {
      digits += static_cast<char>(codes[i]);
      lastDigit = i;
    } else if (!skipAll && (!skipSpace || !isWhiteSpace(codes[i]))) {
      return {BYTECONV_ERR_DIGIT, i, {}};
    }
  }
  if (digits.size() % 2 != 0) return {BYTECONV_ERR_ODD, lastDigit, {}};
  return {static_cast<std::ptrdiff_t>(digits.size() / 2), codes.size(), bytesOf(digits)};
}

}  // namespace model

#endif  // BYTECONV_TESTS_MODEL_H
