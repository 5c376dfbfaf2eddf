// SPDX-License-Identifier: MIT
// Copying a text with every unit that is no hex digit made a space: what the C functions decode
// a text whose units that are no digits are skipped through. Written with the compiler's generic
// vectors, as wide as a kit's kVectorBytes (members::TextKit): each variant's source builds them
// for its own instruction set; unit by unit where a kit has none (0).
// Everything here has internal linkage.
#ifndef BYTECONV_GENERIC_NON_DIGITS_H
#define BYTECONV_GENERIC_NON_DIGITS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "impl/scalar/scalar.h"

namespace byteconv::kernels {

namespace {

namespace non_digits {

// A kit whose instruction set gathers the digits of a text in one pass names that gather as its
// Squeeze, with
//   kSqueezes = true, kSlack: the bytes a squeeze may write past the digits it returns
//   squeeze(text, units, digits): the digits of text[0, units) from `digits` on; returns how many
//   countDigits(text, length): how many units of text[0, length) are digits
// Every other kit takes this one, which stands in for it, never called.
struct NoSqueeze {
  static constexpr bool kSqueezes = false;
  static constexpr std::size_t kSlack = 0;
  template <class Unit>
  static std::size_t squeeze(const Unit*, std::size_t, char*) {
    return 0;
  }
  template <class Unit>
  static std::size_t countDigits(const Unit*, std::size_t) {
    return 0;
  }
};
template <class Kit, class = void>
struct SqueezeOfKit {
  using type = NoSqueeze;
};
template <class Kit>
struct SqueezeOfKit<Kit, std::void_t<typename Kit::Squeeze>> {
  using type = typename Kit::Squeeze;
};

// One unit: its character in `out`, a space for a unit that is no digit; 1 for a digit.
template <class Unit>
unsigned blankUnit(const Unit* text, std::size_t at, char* out) {
  const Unit unit = unitAt(text, at);
  const bool digit = nibbleOf(unit) != kNotHexDigit;
  out[at] = digit ? static_cast<char>(codeOf(unit)) : ' ';
  return digit;
}

#if defined(__GNUC__)

// Narrow text in lanes of 8 bits, wide text in lanes of 16, in registers of kBytes bytes: the
// widest the kit's instruction set has a step for (a wider one would pass in memory, which the
// compiler warns of).
template <std::size_t kBytes>
struct Lanes {
  typedef std::uint8_t Bytes __attribute__((vector_size(kBytes)));
  typedef std::uint16_t Units __attribute__((vector_size(kBytes)));
  typedef std::uint8_t HalfBytes __attribute__((vector_size(kBytes / 2)));
};

// The lanes that hold a digit, all ones, of a vector of codes.
template <class Vector>
Vector digitLanes(Vector codes) {
  const auto decimal = reinterpret_cast<Vector>(codes - '0' < 10);
  const auto letter = reinterpret_cast<Vector>((codes | 0x20) - 'a' < 6);
  return decimal | letter;
}
template <class Vector>
Vector blanked(Vector codes, Vector digits) {
  return (codes & digits) | ((Vector{} + ' ') & ~digits);
}

// One step: writes the units' characters, spaces for those that are no digits, and returns the
// digit lanes, 1 each. Units are read as bytes: a wide text may lie at an odd address.
template <std::size_t kBytes>
typename Lanes<kBytes>::Bytes blankStep(const char* text, char* out) {
  typename Lanes<kBytes>::Bytes codes;
  std::memcpy(&codes, text, sizeof codes);
  const auto digits = digitLanes(codes);
  const auto chars = blanked(codes, digits);
  std::memcpy(out, &chars, sizeof chars);
  return digits & 1;
}
template <std::size_t kBytes>
typename Lanes<kBytes>::Units blankStep(const Wide* text, char* out) {
  typename Lanes<kBytes>::Units codes;
  std::memcpy(&codes, text, sizeof codes);
  const auto digits = digitLanes(codes);
  const auto chars =
      __builtin_convertvector(blanked(codes, digits), typename Lanes<kBytes>::HalfBytes);
  std::memcpy(out, &chars, sizeof chars);
  return digits & 1;
}

// Steps, their lane counts summed before a lane could overflow.
template <std::size_t kBytes, class Unit>
std::size_t blankVectors(const Unit* text, std::size_t units, char* out, std::size_t& done) {
  using Counts = decltype(blankStep<kBytes>(text, out));
  constexpr std::size_t kLanes = kBytes / sizeof(Unit);
  constexpr std::size_t kRounds = sizeof(Unit) == 1 ? 255 : 4096;
  std::size_t digits = 0, at = 0;
  while (at + kLanes <= units) {
    Counts counts{};
    for (std::size_t round = 0; round < kRounds && at + kLanes <= units; ++round, at += kLanes)
      counts += blankStep<kBytes>(text + at, out + at);
    for (std::size_t lane = 0; lane < kLanes; ++lane)
      digits += counts[lane];
  }
  done = at;
  return digits;
}

#endif

// Copies text[0, units) into `out`, each unit that is no digit made a space; returns the digits.
// kVectorBytes: a kit's (members::TextKit).
template <std::size_t kVectorBytes, class Unit>
std::size_t blank(const Unit* text, std::size_t units, char* out) {
  std::size_t at = 0, digits = 0;
#if defined(__GNUC__)
  if constexpr (kVectorBytes != 0) digits = blankVectors<kVectorBytes>(text, units, out, at);
#endif
  for (; at < units; ++at)
    digits += blankUnit(text, at, out);
  return digits;
}

}  // namespace non_digits

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_GENERIC_NON_DIGITS_H
