// SPDX-License-Identifier: MIT
// The streaming loops: input is converted a block at a time, so memory stays constant
// whatever its size. Every conversion is made by the library's C interface, one call a block;
// these loops only cut the stream into blocks and lay the results out.
#ifndef HEXCONV_STREAMING_H
#define HEXCONV_STREAMING_H

#include <cstdint>

#include "streams.h"

namespace hexconv {

struct Layout {
  bool spaces = false;     // one space between pairs
  bool lower = false;      // lowercase digits
  std::uint64_t wrap = 0;  // characters per line, 0 for a single line
};

// Writes the hex text of every input byte in `layout`; every line ends with a newline, and an
// empty input gives an empty output. Returns the exit status, after reporting any failure.
int encode(Input& input, Output& output, const Layout& layout);

// Writes the bytes of the input's hex text, skipping ASCII white space, and with
// `ignoreGarbage` every other byte that is not a hex digit too. At the first byte that is
// neither, or at an unpaired last digit, writes every byte decoded before it, then names the
// input and the offset and returns the failure status.
int decode(Input& input, Output& output, bool ignoreGarbage);

}  // namespace hexconv

#endif  // HEXCONV_STREAMING_H
