// SPDX-License-Identifier: MIT
// Random bytes, and random hex texts of mixed-case digits, for the implementation test.
#ifndef BYTECONV_TESTS_RANDOM_TEXT_H
#define BYTECONV_TESTS_RANDOM_TEXT_H

#include <cstddef>
#include <random>
#include <vector>

inline std::vector<unsigned char> randomBytes(std::mt19937& rng, std::size_t count) {
  std::vector<unsigned char> bytes(count);
  for (auto& byte : bytes)
    byte = static_cast<unsigned char>(rng());
  return bytes;
}

// `length` digits drawn from both cases, and a terminator after them.
template <class Unit>
std::vector<Unit> randomHexUnits(std::mt19937& rng, std::size_t length) {
  static const char digits[] = "0123456789abcdefABCDEF";
  std::vector<Unit> text(length + 1, 0);
  for (std::size_t i = 0; i < length; ++i)
    text[i] = static_cast<Unit>(digits[rng() % 22]);
  return text;
}

#endif  // BYTECONV_TESTS_RANDOM_TEXT_H
