// SPDX-License-Identifier: MIT
// The short paths of short_texts.h as the Short of an x86 variant's kit
// (generic/variant_members.h). Everything here has internal linkage.
#ifndef BYTECONV_X86_SHORT_PATHS_H
#define BYTECONV_X86_SHORT_PATHS_H

#include <cstddef>

#include "impl/generic/block_loops.h"
#include "impl/kernels.h"
#include "impl/x86/short_texts.h"

namespace byteconv::kernels {

namespace {

namespace members {

// The short paths of short_texts.h, for arrays of up to kEncodeBytes bytes and texts of up to
// kTextUnits units: a kit's Short. hexLength() measures a terminated text and leaves in a Found
// what decode() may reuse of that search; here nothing, as decode() reads the digits again.
// findNotDigit() and allDigits() serve length-delimited texts of up to kTextUnits units,
// decodePairs() up to kDecodePairs pairs.
struct CommonShortPaths {
  static constexpr std::size_t kEncodeBytes = short_texts::kEncodeBytes;
  static constexpr std::size_t kTextUnits = short_texts::kTextUnits;
  static constexpr std::size_t kDecodePairs = short_texts::kTextUnits / 2;
  static constexpr std::size_t kNotHexText = short_texts::kNotHexText;
  struct Found {};
  template <class Unit>
  BYTECONV_LOAD_HELPER static void encode(const unsigned char* bytes, std::size_t count,
                                          Unit* out) {
    short_texts::encode(bytes, count, out);
  }
  template <class Unit>
  BYTECONV_LOAD_HELPER static void encodeDigits(const unsigned char* bytes, std::size_t count,
                                                Unit* out, bool lower) {
    short_texts::encodeDigits(bytes, count, out, lower);
  }
  template <class Unit>
  BYTECONV_LOAD_HELPER static std::size_t findNotDigit(const Unit* text, std::size_t length) {
    return short_texts::findNotDigit(text, length);
  }
  template <class Unit>
  BYTECONV_LOAD_HELPER static void decodePairs(const Unit* digits, std::size_t pairs,
                                               unsigned char* out) {
    short_texts::decode(digits, pairs, out);
  }
  template <class Unit>
  BYTECONV_LOAD_HELPER static std::size_t hexLength(const Unit* text, Found&) {
    return short_texts::hexLength(text);
  }
  template <class Unit>
  BYTECONV_LOAD_HELPER static void decode(const Unit* digits, const Found&, std::size_t pairs,
                                          unsigned char* out) {
    short_texts::decode(digits, pairs, out);
  }
  // Whether text[0, length), for a length up to kTextUnits, is digits only, reading nothing past
  // it: what the C functions ask before decode().
  template <class Unit>
  BYTECONV_LOAD_HELPER static bool allDigits(const Unit* text, std::size_t length, Found&) {
    return short_texts::findNotDigit(text, length) == length;
  }
};

}  // namespace members

}  // namespace

}  // namespace byteconv::kernels

#endif  // BYTECONV_X86_SHORT_PATHS_H
