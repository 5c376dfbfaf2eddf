// SPDX-License-Identifier: MIT
// The streaming loops: input is converted a block at a time, so memory stays constant
// whatever its size. Every conversion is made by the library's C interface, one call a block;
// these loops only cut the stream into blocks and lay the results out.
#ifndef HEXCONV_STREAMING_H
#define HEXCONV_STREAMING_H

#include <cstddef>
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

struct DumpLayout {
  std::size_t cols = 16;              // bytes a line
  std::size_t group = 2;              // bytes a group; 0 or cols and more for one group
  bool upper = false;                 // uppercase digits (offsets stay lowercase)
  bool canonical = false;             // hexdump -C's layout, cols and group unused
  std::uint64_t seek = 0;             // input bytes skipped first
  std::uint64_t length = UINT64_MAX;  // input bytes dumped at most
};

// Writes the canonical dump of the input: what `xxd` writes with -c cols, -g group, -u, -s seek
// and -l length, or with `canonical` what `hexdump -C` writes with -s seek and -n length.
int dump(Input& input, Output& output, const DumpLayout& layout);

// Writes the bytes of a dump in either layout, xxd's of any width and group, lines of offsets
// with gaps written as zero bytes, '*' repeating the line before it up to the next offset. At
// the first line that is none of these writes every byte before it, then names the input and
// the line and returns the failure status.
int undump(Input& input, Output& output);

}  // namespace hexconv

#endif  // HEXCONV_STREAMING_H
