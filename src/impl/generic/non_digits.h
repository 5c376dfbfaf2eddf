// SPDX-License-Identifier: MIT
// Copying a text with every unit that is no hex digit made a space: what the C functions decode
// a text whose units that are no digits are skipped through. Written with the compiler's generic
// vectors, which each variant's source builds for its own instruction set (SSE2, SSE4.1, AVX2,
// AVX-512 or NEON); unit by unit on other targets.
// Everything here has internal linkage.
#ifndef BYTECONV_GENERIC_NON_DIGITS_H
#define BYTECONV_GENERIC_NON_DIGITS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "impl/scalar/scalar.h"

// With VBMI2 the digits are gathered straight from the text instead (x86/non_digits_avx512.h).
#if defined(__AVX512BW__) && defined(__AVX512VBMI2__) && defined(__x86_64__)
#include "impl/x86/non_digits_avx512.h"
#define BYTECONV_NON_DIGITS_SQUEEZE 1
#endif

namespace byteconv::kernels {

namespace {

namespace non_digits {

#if defined(BYTECONV_NON_DIGITS_SQUEEZE)
constexpr bool kSqueezes = true;
#else
// Where there is no squeeze, these stand in for it, never called.
constexpr bool kSqueezes = false;
constexpr std::size_t kSqueezeSlack = 0;
template <class Unit>
std::size_t squeeze(const Unit*, std::size_t, char*) {
  return 0;
}
template <class Unit>
std::size_t countDigits(const Unit*, std::size_t) {
  return 0;
}
#endif

// One unit: its character in `out`, a space for a unit that is no digit; 1 for a digit.
template <class Unit>
unsigned blankUnit(const Unit* text, std::size_t at, char* out) {
  const Unit unit = unitAt(text, at);
  const bool digit = nibbleOf(unit) != kNotHexDigit;
  out[at] = digit ? static_cast<char>(codeOf(unit)) : ' ';
  return digit;
}

#if defined(__GNUC__) && (defined(__SSE2__) || defined(__ARM_NEON))

// Narrow text in lanes of 8 bits, wide text in lanes of 16, a register of the widest size the
// build's instruction set has a step (a wider one would pass in memory, which the compiler warns
// of).
#if defined(__AVX512BW__)
constexpr std::size_t kVectorBytes = 64;
#elif defined(__AVX2__)
constexpr std::size_t kVectorBytes = 32;
#else
constexpr std::size_t kVectorBytes = 16;
#endif
using Bytes = std::uint8_t __attribute__((vector_size(kVectorBytes)));
using Units = std::uint16_t __attribute__((vector_size(kVectorBytes)));
using HalfBytes = std::uint8_t __attribute__((vector_size(kVectorBytes / 2)));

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
inline Bytes blankStep(const char* text, char* out) {
  Bytes codes;
  std::memcpy(&codes, text, sizeof codes);
  const Bytes digits = digitLanes(codes);
  const Bytes chars = blanked(codes, digits);
  std::memcpy(out, &chars, sizeof chars);
  return digits & 1;
}
inline Units blankStep(const Wide* text, char* out) {
  Units codes;
  std::memcpy(&codes, text, sizeof codes);
  const Units digits = digitLanes(codes);
  const HalfBytes chars = __builtin_convertvector(blanked(codes, digits), HalfBytes);
  std::memcpy(out, &chars, sizeof chars);
  return digits & 1;
}

// Steps, their lane counts summed before a lane could overflow.
template <class Unit>
std::size_t blankVectors(const Unit* text, std::size_t units, char* out, std::size_t& done) {
  using Counts = decltype(blankStep(text, out));
  constexpr std::size_t kLanes = sizeof(Counts) / sizeof(Unit);
  constexpr std::size_t kRounds = sizeof(Unit) == 1 ? 255 : 4096;
  std::size_t digits = 0, at = 0;
  while (at + kLanes <= units) {
    Counts counts{};
    for (std::size_t round = 0; round < kRounds && at + kLanes <= units; ++round, at += kLanes)
      counts += blankStep(text + at, out + at);
    for (std::size_t lane = 0; lane < kLanes; ++lane)
      digits += counts[lane];
  }
  done = at;
  return digits;
}

#else

template <class Unit>
std::size_t blankVectors(const Unit*, std::size_t, char*, std::size_t& done) {
  done = 0;
  return 0;
}

#endif

// Copies text[0, units) into `out`, each unit that is no digit made a space; returns the digits.
template <class Unit>
std::size_t blank(const Unit* text, std::size_t units, char* out) {
  std::size_t at;
  std::size_t digits = blankVectors(text, units, out, at);
  for (; at < units; ++at)
    digits += blankUnit(text, at, out);
  return digits;
}

}  // namespace non_digits

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_GENERIC_NON_DIGITS_H
