// SPDX-License-Identifier: MIT
#include <byteconv.h>

#include <algorithm>
#include <cstring>

#include "messages.h"
#include "streaming.h"

namespace hexconv {

namespace {

constexpr std::size_t kBlock = 256 * 1024;  // input bytes read at a time, at most
constexpr std::size_t kCanonicalCols = 16;
constexpr std::size_t kCanonicalHalf = 8;       // bytes before hexdump -C's wider gap
constexpr std::size_t kCanonicalHexWidth = 48;  // "xx " 16 times, one more space in the middle
constexpr std::size_t kLongestLine = 16 + 2 + 3 * 256 + 2 + 256 + 2;

// Writes `value` in lowercase hex, with leading zeros to `least` digits; returns the end.
char* putOffset(char* at, std::uint64_t value, unsigned least) {
  static constexpr char kDigits[] = "0123456789abcdef";
  unsigned digits = least;
  while (digits < 16 && (value >> (4 * digits)) != 0)
    ++digits;
  for (unsigned i = digits; i > 0; --i, value >>= 4)
    at[i - 1] = kDigits[value & 0xF];
  return at + digits;
}

// The text column of both layouts: printable ASCII as it is, any other byte as '.'.
char* putText(char* at, const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char c = bytes[i];
    at[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
  }
  return at + count;
}

char* putSpaces(char* at, std::size_t count) {
  std::memset(at, ' ', count);
  return at + count;
}

// Digits in groups, by the library; the room given always holds them.
char* putGroups(char* at, const unsigned char* bytes, std::size_t count, std::size_t group,
                unsigned flags) {
  const std::ptrdiff_t units =
      byteconv_hex_encode_groups(at, kLongestLine, bytes, count, group, flags);
  return at + (units > 0 ? units : 0);
}

// Lays out lines of xxd, "OFFSET: GROUPS  TEXT", or of hexdump -C,
// "OFFSET  XX .. XX  XX .. XX  |TEXT|" with '*' for lines repeating the one before.
class DumpWriter {
 public:
  DumpWriter(Output& output, const DumpLayout& layout, std::uint64_t offset)
      : output_(output),
        canonical_(layout.canonical),
        cols_(layout.canonical ? kCanonicalCols : layout.cols),
        group_(layout.group == 0 || layout.group > cols_ ? cols_ : layout.group),
        flags_(layout.upper ? 0 : BYTECONV_LOWER),
        hexWidth_(layout.canonical ? kCanonicalHexWidth : 2 * cols_ + (cols_ - 1) / group_),
        offset_(offset) {}

  std::size_t cols() const { return cols_; }

  // Dumps `count` bytes, which start a line; all lines but the last are whole.
  bool add(const unsigned char* bytes, std::size_t count) {
    for (std::size_t done = 0; done < count; done += cols_) {
      const std::size_t size = std::min(cols_, count - done);
      if (!(canonical_ ? putCanonicalLine(bytes + done, size) : putLine(bytes + done, size))) {
        return false;
      }
      offset_ += size;
    }
    return true;
  }

  // hexdump -C ends with the offset after the last byte, unless it dumped nothing of nothing or
  // was asked for no byte at all.
  bool finish(bool askedForNone) {
    if (!canonical_ || offset_ == 0 || askedForNone) return true;
    char* const line = room();
    if (line == nullptr) return false;
    char* at = putOffset(line, offset_, 8);
    *at++ = '\n';
    output_.commit(static_cast<std::size_t>(at - line));
    return true;
  }

 private:
  char* room() { return reinterpret_cast<char*>(output_.room(kLongestLine)); }

  bool putLine(const unsigned char* bytes, std::size_t count) {
    char* const line = room();
    if (line == nullptr) return false;
    char* at = putOffset(line, offset_, 8);
    *at++ = ':';
    *at++ = ' ';
    char* const hex = at;
    at = putGroups(at, bytes, count, group_, flags_);
    at = putSpaces(at, hexWidth_ - static_cast<std::size_t>(at - hex) + 2);
    at = putText(at, bytes, count);
    *at++ = '\n';
    output_.commit(static_cast<std::size_t>(at - line));
    return true;
  }

  bool putCanonicalLine(const unsigned char* bytes, std::size_t count) {
    const bool whole = count == kCanonicalCols;
    if (whole && repeats(bytes)) return putStarOnce();
    starred_ = false;
    if (whole) {
      std::memcpy(last_, bytes, kCanonicalCols);
      haveLast_ = true;
    }
    char* const line = room();
    if (line == nullptr) return false;
    char* at = putOffset(line, offset_, 8);
    at = putSpaces(at, 2);
    char* const hex = at;
    const std::size_t first = std::min(count, kCanonicalHalf);
    at = putGroups(at, bytes, first, 1, BYTECONV_LOWER);
    if (count > kCanonicalHalf) {
      at = putSpaces(at, 2);
      at = putGroups(at, bytes + first, count - first, 1, BYTECONV_LOWER);
    }
    at = putSpaces(at, kCanonicalHexWidth - static_cast<std::size_t>(at - hex) + 2);
    *at++ = '|';
    at = putText(at, bytes, count);
    *at++ = '|';
    *at++ = '\n';
    output_.commit(static_cast<std::size_t>(at - line));
    return true;
  }

  bool repeats(const unsigned char* bytes) const {
    return haveLast_ && std::memcmp(last_, bytes, kCanonicalCols) == 0;
  }

  // One '*' stands for a whole run of repeated lines.
  bool putStarOnce() {
    if (starred_) return true;
    starred_ = true;
    return output_.put("*\n", 2);
  }

  Output& output_;
  const bool canonical_;
  const std::size_t cols_;
  const std::size_t group_;
  const unsigned flags_;
  const std::size_t hexWidth_;  // the digits and spaces of a whole line
  std::uint64_t offset_;
  unsigned char last_[kCanonicalCols] = {};  // hexdump -C: the last whole line written
  bool haveLast_ = false;
  bool starred_ = false;  // its '*' is written
};

}  // namespace

int dump(Input& input, Output& output, const DumpLayout& layout) {
  const std::int64_t skipped = input.skip(layout.seek);
  if (skipped < 0) {
    reportSystemError("read", input.path(), "standard input", input.error());
    return kFailure;
  }
  DumpWriter writer(output, layout, static_cast<std::uint64_t>(skipped));
  const std::size_t block = kBlock / writer.cols() * writer.cols();
  Buffer bytes(block);
  std::uint64_t left = layout.length;
  long got = 0;
  while (left > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block, left));
    got = input.readFully(bytes.data(), want);
    if (got <= 0 || !writer.add(bytes.bytes(), static_cast<std::size_t>(got))) break;
    left -= static_cast<std::uint64_t>(got);
    if (static_cast<std::size_t>(got) < want) break;
  }
  if (got < 0) {
    output.flush();
    reportSystemError("read", input.path(), "standard input", input.error());
    return kFailure;
  }
  if (output.error() == 0 && writer.finish(layout.length == 0) && output.flush()) return kSuccess;
  reportSystemError("write", nullptr, "standard output", output.error());
  return kFailure;
}

}  // namespace hexconv
