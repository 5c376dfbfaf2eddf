// SPDX-License-Identifier: MIT
#include "impl/scalar/scalar.h"

#include "dispatch/registry.h"
#include "impl/kernels.h"

// Instantiates the templates of scalar.h for narrow and wide units and hands them out as one
// constant table, with two scans callable without going through it.
BYTECONV_COMPILED_FOR(scalar);

namespace byteconv::kernels {

namespace {

// Filled by position, so the order must follow the fields of Kernels: encode and encodeSpaced
// share a signature, and swapping them would still compile.
constexpr Kernels kScalar = {
    "scalar",
    encode<char>,
    encode<Wide>,
    encodeSpaced<char>,
    encodeSpaced<Wide>,
    scanHexString<char>,
    scanHexString<Wide>,
    decode<char>,
    decode<Wide>,
    encodeDigits<char>,
    encodeDigits<Wide>,
    encodeSpacedDigits<char>,
    encodeSpacedDigits<Wide>,
    findNotDigit<char>,
    findNotDigit<Wide>,
    countDigits<char>,
    countDigits<Wide>,
    scanSpaced<char>,
    scanSpaced<Wide>,
    decodeSpaced<char>,
    decodeSpaced<Wide>,
};

}  // namespace

const Kernels& scalarKernels() noexcept {
  return kScalar;
}

// On false `length` keeps its old value: "ABC" ends at 3, which is odd.
bool scalarScan(const char* text, std::size_t& length) noexcept {
  return scanHexString(text, length);
}
bool scalarScan(const Wide* text, std::size_t& length) noexcept {
  return scanHexString(text, length);
}

}  // namespace byteconv::kernels
