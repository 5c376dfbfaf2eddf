// SPDX-License-Identifier: MIT
#include <byteconv.h>

#include <algorithm>

#include "messages.h"
#include "streaming.h"

namespace hexconv {

namespace {

constexpr std::size_t kBlock = 256 * 1024;  // input bytes encoded by one library call

// Lays encoded text out in lines; a line continues across blocks. Plain text is cut every
// `wrap` characters, wherever that falls; spaced text only between pairs, where the space
// gives way to the line end.
class LineWriter {
 public:
  LineWriter(Output& output, const Layout& layout)
      : output_(output),
        spaces_(layout.spaces),
        stride_(layout.spaces ? 3 : 1),
        perLine_(layout.spaces ? spacedPairsPerLine(layout.wrap) : layout.wrap) {}

  // `text` holds `pairs` pairs, separated by one space when spaces are on.
  bool add(const char* text, std::size_t pairs) {
    const std::size_t units = spaces_ ? pairs : 2 * pairs;
    std::size_t done = 0;
    while (done < units) {
      const std::size_t take = unitsToTake(units - done);
      if (spaces_ && column_ > 0 && !output_.put(" ", 1)) return false;
      if (!output_.put(text + done * stride_, take * stride_ - (spaces_ ? 1 : 0))) return false;
      done += take;
      column_ += take;
      if (column_ == perLine_ && !endLine()) return false;
    }
    return true;
  }

  // Ends the last line, if there is one.
  bool finish() { return column_ == 0 || endLine(); }

 private:
  // "XX" and then " XX" for each further pair: (wrap + 1) / 3 pairs fit, and a line holds one
  // even when none does.
  static std::uint64_t spacedPairsPerLine(std::uint64_t wrap) {
    if (wrap == 0) return 0;
    return std::max<std::uint64_t>(1, (wrap + 1) / 3);
  }

  std::size_t unitsToTake(std::size_t available) const {
    if (perLine_ == 0) return available;
    return static_cast<std::size_t>(std::min<std::uint64_t>(available, perLine_ - column_));
  }

  bool endLine() {
    column_ = 0;
    return output_.put("\n", 1);
  }

  Output& output_;
  const bool spaces_;
  const std::size_t stride_;     // characters per unit: a pair and its separator, or a digit
  const std::uint64_t perLine_;  // units on a line, 0 for a single line
  std::uint64_t column_ = 0;     // units on the current line
};

}  // namespace

int encode(Input& input, Output& output, const Layout& layout) {
  Buffer bytes(kBlock);
  Buffer text(3 * kBlock);
  LineWriter lines(output, layout);
  long got;
  const unsigned flags =
      (layout.spaces ? BYTECONV_SPACED : 0) | (layout.lower ? BYTECONV_LOWER : 0);
  while ((got = input.read(bytes.data(), kBlock)) > 0) {
    const std::size_t pairs = static_cast<std::size_t>(got);
    if (byteconv_hex_encode(text.data(), 3 * kBlock, bytes.bytes(), pairs, flags) < 0) {
      complain("cannot encode a block of %llu bytes", static_cast<unsigned long long>(pairs));
      return kFailure;
    }
    if (!lines.add(text.data(), pairs)) break;
  }
  if (got < 0) {
    output.flush();
    reportSystemError("read", input.path(), "standard input", input.error());
    return kFailure;
  }
  if (output.error() == 0 && lines.finish() && output.flush()) return kSuccess;
  reportSystemError("write", nullptr, "standard output", output.error());
  return kFailure;
}

}  // namespace hexconv
