// SPDX-License-Identifier: MIT
// The two text widths as test parameters: each names its unit type and the library members of
// that width, so a test body is written once and runs for narrow and wide text.
#ifndef BYTECONV_TESTS_WIDTHS_H
#define BYTECONV_TESTS_WIDTHS_H

#include <CUtilByte.h>
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct Narrow {
  using Unit = char;
  static constexpr const char* kName = "narrow";
  static bool toHex(unsigned char v, Unit* out) { return CUtilByte::toHexStr(v, out); }
  static bool toBin(unsigned char v, Unit* out) { return CUtilByte::toBinStr(v, out); }
  static bool toDec(unsigned char v, Unit* out) { return CUtilByte::toDecStr(v, out); }
  static bool fromHex(const Unit* text, unsigned char& v) { return CUtilByte::fromHexStr(text, v); }
  static bool isHex(const Unit* text) { return CUtilHexStr::isHexStr(text); }
  static int encode(const unsigned char* b, int n, Unit* out, int cap) {
    return CUtilHexStr::fromByteArray(b, n, out, cap);
  }
  static int encodeSpaced(const unsigned char* b, int n, Unit* out, int cap) {
    return CUtilHexStr::fromByteArrayWithWS(b, n, out, cap);
  }
  static int decode(const Unit* text, unsigned char* b, int cap) {
    return CUtilHexStr::toByteArray(text, b, cap);
  }
};

// The wide members for a 16-bit unit type: `unsigned short`, which the library exports, and
// `char16_t` and (where it is 16 bits wide) `wchar_t`, which the headers pass on to those.
template <class WideUnit>
struct WideMembers {
  using Unit = WideUnit;
  static bool toHex(unsigned char v, Unit* out) { return CUtilByte::toHexWcStr(v, out); }
  static bool toBin(unsigned char v, Unit* out) { return CUtilByte::toBinWcStr(v, out); }
  static bool toDec(unsigned char v, Unit* out) { return CUtilByte::toDecWcStr(v, out); }
  static bool fromHex(const Unit* text, unsigned char& v) {
    return CUtilByte::fromHexWcStr(text, v);
  }
  static bool isHex(const Unit* text) { return CUtilHexWcStr::isHexWcStr(text); }
  static int encode(const unsigned char* b, int n, Unit* out, int cap) {
    return CUtilHexWcStr::fromByteArray(b, n, out, cap);
  }
  static int encodeSpaced(const unsigned char* b, int n, Unit* out, int cap) {
    return CUtilHexWcStr::fromByteArrayWithWS(b, n, out, cap);
  }
  static int decode(const Unit* text, unsigned char* b, int cap) {
    return CUtilHexWcStr::toByteArray(text, b, cap);
  }
};

struct Wide : WideMembers<unsigned short> {
  static constexpr const char* kName = "wide";
};

struct Char16 : WideMembers<char16_t> {
  static constexpr const char* kName = "char16";
};

#if defined(BYTECONV_WCHAR_IS_16_BITS)
struct WideChar : WideMembers<wchar_t> {
  static constexpr const char* kName = "wchar";
};
// Every text width the members take: narrow, and each 16-bit unit type.
#define BYTECONV_TEST_WIDTHS Narrow, Wide, Char16, WideChar
#else
#define BYTECONV_TEST_WIDTHS Narrow, Wide, Char16
#endif

// Names typed tests after the width they run for.
struct WidthName {
  template <class Width>
  static std::string GetName(int) {
    return Width::kName;
  }
};

// A zero-terminated text of the given unit, built from 8-bit codes (each code becomes one unit).
template <class Unit>
std::vector<Unit> textOf(const std::string& codes) {
  std::vector<Unit> text;
  for (unsigned char code : codes)
    text.push_back(static_cast<Unit>(code));
  text.push_back(0);
  return text;
}

// A zero-terminated text of arbitrary unit codes (wide codes are kept whole, narrow ones cut to 8
// bits).
template <class Unit>
std::vector<Unit> textOfCodes(const std::vector<unsigned>& codes) {
  std::vector<Unit> text;
  for (unsigned code : codes)
    text.push_back(static_cast<Unit>(code));
  text.push_back(0);
  return text;
}

// The 8-bit codes of a text of the given width, up to its terminator.
template <class Unit>
std::string codesOf(const Unit* text) {
  std::string codes;
  for (; *text != 0; ++text)
    codes.push_back(static_cast<char>(*text));
  return codes;
}

// A copy of `text` whose first unit starts `offset` bytes past a 128-byte boundary in `memory`
// (resized to fit): at an odd offset a wide text sits at an odd address, as one taken from a
// packed buffer does. Only the library reads through the pointer; the tests keep to memcpy.
template <class Unit>
const Unit* placedAt(std::vector<unsigned char>& memory, std::size_t offset,
                     const std::vector<Unit>& text) {
  constexpr std::size_t kBoundary = 128;
  memory.assign(2 * kBoundary + offset + text.size() * sizeof(Unit), 0x5A);
  const auto address = reinterpret_cast<std::uintptr_t>(memory.data());
  unsigned char* start = memory.data() + (kBoundary - address % kBoundary) + offset;
  std::memcpy(start, text.data(), text.size() * sizeof(Unit));
  return reinterpret_cast<const Unit*>(start);
}

#endif  // BYTECONV_TESTS_WIDTHS_H
