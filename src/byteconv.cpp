// SPDX-License-Identifier: MIT
// The C interface (byteconv.h). Its bulk functions are c_functions.h over a kit of kernels: where
// their symbols are resolved at load time, each variant's own (kernels/resolvers.cpp); on the
// other x86 targets the variant chosen for each call; elsewhere the kit of the tables chosen on
// each call, defined here.
#include "byteconv.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kernels/variants.h"

static_assert(std::is_same_v<std::uint16_t, byteconv::kernels::Wide>,
              "16-bit text units are the wide unit");

#if defined(BYTECONV_RESOLVED_MEMBERS)

// resolvers.cpp binds the bulk functions.

#elif defined(BYTECONV_VARIANTS)

extern "C" {

std::ptrdiff_t byteconv_hex_encode(char* text, std::size_t capacity, const unsigned char* bytes,
                                   std::size_t count, unsigned flags) {
  BYTECONV_CALL_VARIANT(false, hexEncode, text, capacity, bytes, count, flags);
}

std::ptrdiff_t byteconv_hex_encode16(std::uint16_t* text, std::size_t capacity,
                                     const unsigned char* bytes, std::size_t count,
                                     unsigned flags) {
  BYTECONV_CALL_VARIANT(false, hexEncode, text, capacity, bytes, count, flags);
}

std::ptrdiff_t byteconv_hex_decode(unsigned char* bytes, std::size_t capacity, const char* text,
                                   std::size_t length, unsigned flags, std::size_t* stop) {
  BYTECONV_CALL_VARIANT(false, hexDecode, bytes, capacity, text, length, flags, stop);
}

std::ptrdiff_t byteconv_hex_decode16(unsigned char* bytes, std::size_t capacity,
                                     const std::uint16_t* text, std::size_t length, unsigned flags,
                                     std::size_t* stop) {
  BYTECONV_CALL_VARIANT(false, hexDecode, bytes, capacity, text, length, flags, stop);
}

std::ptrdiff_t byteconv_hex_check(const char* text, std::size_t length, unsigned flags,
                                  std::size_t* stop) {
  BYTECONV_CALL_VARIANT(false, hexCheck, text, length, flags, stop);
}

std::ptrdiff_t byteconv_hex_check16(const std::uint16_t* text, std::size_t length, unsigned flags,
                                    std::size_t* stop) {
  BYTECONV_CALL_VARIANT(false, hexCheck, text, length, flags, stop);
}

}  // extern "C"

#else

#include "c_functions.h"
#include "hex_text.h"
#include "kernels/kernels.h"
#include "kernels/text_kernels.h"

namespace {

namespace kernels = byteconv::kernels;
using kernels::TextFields;

// The text table of the registry's choice for this call; the plain decode is the members'.
struct ChosenKit {
  const kernels::TextKernels& table = kernels::chosenTextKernels();

  template <class Unit>
  void encode(const unsigned char* bytes, std::size_t count, Unit* out, bool lower) const {
    kernelOf(table, TextFields<Unit>::encode)(bytes, count, out, lower);
  }
  template <class Unit>
  void encodeSpaced(const unsigned char* bytes, std::size_t count, Unit* out, bool lower) const {
    kernelOf(table, TextFields<Unit>::encodeSpaced)(bytes, count, out, lower);
  }
  template <class Unit>
  std::size_t findNotDigit(const Unit* text, std::size_t length) const {
    return kernelOf(table, TextFields<Unit>::findNotDigit)(text, length);
  }
  template <class Unit>
  kernels::SpacedScan scanSpaced(const Unit* text, std::size_t length) const {
    return kernelOf(table, TextFields<Unit>::scanSpaced)(text, length);
  }
  template <class Unit>
  void decodeSpaced(const Unit* text, std::size_t length, unsigned char* out) const {
    kernelOf(table, TextFields<Unit>::decodeSpaced)(text, length, out);
  }
  template <class Unit>
  void decode(const Unit* digits, std::size_t pairs, unsigned char* out) const {
    byteconv::decodePairs(digits, pairs, out);
  }
};

namespace c = byteconv::c_functions;

}  // namespace

extern "C" {

std::ptrdiff_t byteconv_hex_encode(char* text, std::size_t capacity, const unsigned char* bytes,
                                   std::size_t count, unsigned flags) {
  return c::encodeText(ChosenKit{}, text, capacity, bytes, count, flags);
}

std::ptrdiff_t byteconv_hex_encode16(std::uint16_t* text, std::size_t capacity,
                                     const unsigned char* bytes, std::size_t count,
                                     unsigned flags) {
  return c::encodeText(ChosenKit{}, text, capacity, bytes, count, flags);
}

std::ptrdiff_t byteconv_hex_decode(unsigned char* bytes, std::size_t capacity, const char* text,
                                   std::size_t length, unsigned flags, std::size_t* stop) {
  return c::decodeText(ChosenKit{}, bytes, capacity, text, length, flags, stop);
}

std::ptrdiff_t byteconv_hex_decode16(unsigned char* bytes, std::size_t capacity,
                                     const std::uint16_t* text, std::size_t length, unsigned flags,
                                     std::size_t* stop) {
  return c::decodeText(ChosenKit{}, bytes, capacity, text, length, flags, stop);
}

std::ptrdiff_t byteconv_hex_check(const char* text, std::size_t length, unsigned flags,
                                  std::size_t* stop) {
  return c::checkText(ChosenKit{}, text, length, flags, stop);
}

std::ptrdiff_t byteconv_hex_check16(const std::uint16_t* text, std::size_t length, unsigned flags,
                                    std::size_t* stop) {
  return c::checkText(ChosenKit{}, text, length, flags, stop);
}

}  // extern "C"

#endif

extern "C" {

const char* byteconv_strerror(std::ptrdiff_t result) {
  switch (result) {
    case BYTECONV_ERR_ARGUMENT:
      return "invalid argument";
    case BYTECONV_ERR_SPACE:
      return "output too small";
    case BYTECONV_ERR_DIGIT:
      return "not a hex digit";
    case BYTECONV_ERR_ODD:
      return "odd number of hex digits";
    default:
      return result >= 0 ? "success" : "unknown error";
  }
}

const char* byteconv_version(void) {
  return BYTECONV_VERSION_STRING;
}

}  // extern "C"
