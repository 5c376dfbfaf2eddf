// SPDX-License-Identifier: MIT
// The two text widths of the C interface as test parameters, and the helpers its tests share:
// each width names its unit type and the C functions of that width, so a test body is written
// once and runs for narrow and wide text.
#ifndef BYTECONV_TESTS_C_WIDTHS_H
#define BYTECONV_TESTS_C_WIDTHS_H

#include <byteconv.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace c_widths {

struct Narrow8 {
  using Unit = char;
  static constexpr const char* kName = "narrow";
  static std::ptrdiff_t encode(Unit* t, std::size_t cap, const unsigned char* b, std::size_t n,
                               unsigned flags) {
    return byteconv_hex_encode(t, cap, b, n, flags);
  }
  static std::ptrdiff_t encodeGroups(Unit* t, std::size_t cap, const unsigned char* b,
                                     std::size_t n, std::size_t group, unsigned flags) {
    return byteconv_hex_encode_groups(t, cap, b, n, group, flags);
  }
  static std::ptrdiff_t decode(unsigned char* b, std::size_t cap, const Unit* t, std::size_t n,
                               unsigned flags, std::size_t* stop) {
    return byteconv_hex_decode(b, cap, t, n, flags, stop);
  }
  static std::ptrdiff_t check(const Unit* t, std::size_t n, unsigned flags, std::size_t* stop) {
    return byteconv_hex_check(t, n, flags, stop);
  }
};

struct Wide16 {
  using Unit = std::uint16_t;
  static constexpr const char* kName = "wide";
  static std::ptrdiff_t encode(Unit* t, std::size_t cap, const unsigned char* b, std::size_t n,
                               unsigned flags) {
    return byteconv_hex_encode16(t, cap, b, n, flags);
  }
  static std::ptrdiff_t encodeGroups(Unit* t, std::size_t cap, const unsigned char* b,
                                     std::size_t n, std::size_t group, unsigned flags) {
    return byteconv_hex_encode_groups16(t, cap, b, n, group, flags);
  }
  static std::ptrdiff_t decode(unsigned char* b, std::size_t cap, const Unit* t, std::size_t n,
                               unsigned flags, std::size_t* stop) {
    return byteconv_hex_decode16(b, cap, t, n, flags, stop);
  }
  static std::ptrdiff_t check(const Unit* t, std::size_t n, unsigned flags, std::size_t* stop) {
    return byteconv_hex_check16(t, n, flags, stop);
  }
};

// Names typed tests after the width they run for.
struct WidthName {
  template <class Width>
  static std::string GetName(int) {
    return Width::kName;
  }
};

// The units of `text`, each 8-bit code one unit (not sign-extended into a wide one).
template <class Unit>
std::vector<Unit> unitsOf(const std::string& text) {
  std::vector<Unit> units;
  for (char c : text)
    units.push_back(static_cast<Unit>(static_cast<unsigned char>(c)));
  return units;
}

// The codes of `units`, as the model takes them.
template <class Unit>
std::vector<unsigned> codesOf(const std::vector<Unit>& units) {
  std::vector<unsigned> codes;
  for (Unit u : units)
    codes.push_back(static_cast<std::make_unsigned_t<Unit>>(u));
  return codes;
}

inline std::string lowered(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

inline std::vector<unsigned char> randomBytes(std::mt19937& rng, std::size_t count) {
  std::vector<unsigned char> bytes(count);
  for (auto& b : bytes)
    b = static_cast<unsigned char>(rng());
  return bytes;
}

}  // namespace c_widths

#endif  // BYTECONV_TESTS_C_WIDTHS_H
