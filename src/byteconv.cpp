// SPDX-License-Identifier: MIT
// The C interface (byteconv.h). Its bulk functions are each variant's (dispatch/variants.h): where
// their symbols are resolved at load time, the one the loader binds (dispatch/resolvers.cpp);
// elsewhere the one chosen for each call.
#include "byteconv.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "dispatch/variants.h"

static_assert(std::is_same_v<std::uint16_t, byteconv::kernels::Wide>,
              "16-bit text units are the wide unit");

// Where the symbols are resolved at load time, resolvers.cpp binds the bulk functions.
#if !defined(BYTECONV_RESOLVED_MEMBERS)

extern "C" {

std::ptrdiff_t byteconv_hex_encode(char* text, std::size_t capacity, const unsigned char* bytes,
                                   std::size_t count, unsigned flags) {
  BYTECONV_CALL_VARIANT(false, hexEncode(text, capacity, bytes, count, flags));
}

std::ptrdiff_t byteconv_hex_encode16(std::uint16_t* text, std::size_t capacity,
                                     const unsigned char* bytes, std::size_t count,
                                     unsigned flags) {
  BYTECONV_CALL_VARIANT(false, hexEncode(text, capacity, bytes, count, flags));
}

std::ptrdiff_t byteconv_hex_decode(unsigned char* bytes, std::size_t capacity, const char* text,
                                   std::size_t length, unsigned flags, std::size_t* stop) {
  BYTECONV_CALL_VARIANT(false, hexDecode(bytes, capacity, text, length, flags, stop));
}

std::ptrdiff_t byteconv_hex_decode16(unsigned char* bytes, std::size_t capacity,
                                     const std::uint16_t* text, std::size_t length, unsigned flags,
                                     std::size_t* stop) {
  BYTECONV_CALL_VARIANT(false, hexDecode(bytes, capacity, text, length, flags, stop));
}

std::ptrdiff_t byteconv_hex_check(const char* text, std::size_t length, unsigned flags,
                                  std::size_t* stop) {
  BYTECONV_CALL_VARIANT(false, hexCheck(text, length, flags, stop));
}

std::ptrdiff_t byteconv_hex_check16(const std::uint16_t* text, std::size_t length, unsigned flags,
                                    std::size_t* stop) {
  BYTECONV_CALL_VARIANT(false, hexCheck(text, length, flags, stop));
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
