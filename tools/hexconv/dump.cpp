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
constexpr std::size_t kLongestLine = 16 + 2 + 3 * 256 + 2 + 256 + 2 + 16;  // and a copy's overrun

// The two lowercase digits of each byte value.
struct DigitPairs {
  char of[256][2];
};

constexpr DigitPairs digitPairs() {
  DigitPairs pairs{};
  constexpr char kDigits[] = "0123456789abcdef";
  for (unsigned value = 0; value < 256; ++value) {
    pairs.of[value][0] = kDigits[value >> 4];
    pairs.of[value][1] = kDigits[value & 0xF];
  }
  return pairs;
}

constexpr DigitPairs kDigitPairs = digitPairs();

// The 8 lowercase digits of the low 32 bits of `value`, a pair a byte.
char* putEightDigits(char* at, std::uint64_t value) {
  for (unsigned shift = 32; shift > 0; shift -= 8, at += 2)
    std::memcpy(at, kDigitPairs.of[value >> (shift - 8) & 0xFF], 2);
  return at;
}

// An offset of 4 GiB or more: the digits before its last 8, then those.
char* putLongOffset(char* at, std::uint64_t value) {
  unsigned digits = 8;
  while (digits < 16 && (value >> (4 * digits)) != 0)
    ++digits;
  static constexpr char kDigits[] = "0123456789abcdef";
  for (unsigned i = digits - 8; i > 0; --i)
    *at++ = kDigits[(value >> (4 * (i + 7))) & 0xF];
  return putEightDigits(at, value);
}

// Writes `value` in lowercase hex, with leading zeros to 8 digits; returns the end.
char* putOffset(char* at, std::uint64_t value) {
  if (value >> 32 != 0) return putLongOffset(at, value);
  return putEightDigits(at, value);
}

char textOf(unsigned char byte) {
  return static_cast<unsigned char>(byte - 0x20) < 0x7F - 0x20 ? static_cast<char>(byte) : '.';
}

// A chunk of a fixed size, through copies of its own that no store can alias: a loop the
// compiler makes vector code of.
template <std::size_t kSize>
void putTextChunk(char* at, const unsigned char* bytes) {
  unsigned char in[kSize];
  char out[kSize];
  std::memcpy(in, bytes, kSize);
  for (std::size_t i = 0; i < kSize; ++i)
    out[i] = textOf(in[i]);
  std::memcpy(at, out, kSize);
}

// The text column of both layouts: printable ASCII as it is, any other byte as '.'.
char* putText(char* at, const unsigned char* bytes, std::size_t count) {
  constexpr std::size_t kChunk = 16;
  std::size_t i = 0;
  for (; i + kChunk <= count; i += kChunk)
    putTextChunk<kChunk>(at + i, bytes + i);
  for (; i < count; ++i)
    at[i] = textOf(bytes[i]);
  return at + count;
}

char* putSpaces(char* at, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    at[i] = ' ';
  return at + count;
}

// The two spaces before a line's text, and before them those that pad a short line's groups to
// the width of a whole line's.
char* putGap(char* at, std::size_t pad) {
  if (pad > 0) {
    std::memset(at, ' ', pad);
    at += pad;
  }
  at[0] = ' ';
  at[1] = ' ';
  return at + 2;
}

// Digits in groups, by the library, into room that always holds them; returns their end.
char* putGroups(char* at, std::size_t room, const unsigned char* bytes, std::size_t count,
                std::size_t group, unsigned flags) {
  const std::ptrdiff_t units = byteconv_hex_encode_groups(at, room, bytes, count, group, flags);
  return at + (units > 0 ? units : 0);
}

// Copies `size` units of `text` in pieces of 16, which may write past the end and read past
// the end of text, when both have room for it: what they write beyond is written over or left
// out of the output.
char* putCopy(char* at, const char* text, std::size_t size) {
  for (std::size_t done = 0; done < size; done += 16)
    std::memcpy(at + done, text + done, 16);
  return at + size;
}

// Lays out lines of xxd, "OFFSET: GROUPS  TEXT", or of hexdump -C,
// "OFFSET  XX .. XX  XX .. XX  |TEXT|" with '*' for lines repeating the one before. Where
// the groups of a line end with the line (always but for a group size that does not divide
// the line's), one library call writes the groups of a whole block, which the lines then take
// in turn; else each line makes its own.
class DumpWriter {
 public:
  DumpWriter(Output& output, const DumpLayout& layout, std::uint64_t offset)
      : output_(output),
        canonical_(layout.canonical),
        cols_(layout.canonical ? kCanonicalCols : layout.cols),
        group_(layout.group == 0 || layout.group > cols_ ? cols_ : layout.group),
        flags_(layout.upper ? 0 : BYTECONV_LOWER),
        hexWidth_(layout.canonical ? kCanonicalHexWidth : 2 * cols_ + (cols_ - 1) / group_),
        blockWise_(layout.canonical || cols_ % group_ == 0),
        hex_(3 * kBlock + 16),
        offset_(offset) {}

  std::size_t cols() const { return cols_; }

  // Dumps `count` bytes (kBlock at most), which start a line; all lines but the last are whole.
  bool add(const unsigned char* bytes, std::size_t count) {
    const char* hex = nullptr;
    if (blockWise_) {
      putGroups(hex_.data(), 3 * kBlock, bytes, count, canonical_ ? 1 : group_, flags());
      hex = hex_.data();
    }
    // In the block's groups a line takes its digits and groups and the space after them.
    const std::size_t stride = canonical_ ? 3 * kCanonicalCols : hexWidth_ + 1;
    for (std::size_t done = 0; done < count; done += cols_, hex += hex ? stride : 0) {
      const std::size_t size = std::min(cols_, count - done);
      const bool put =
          canonical_ ? putCanonicalLine(bytes + done, size, hex) : putLine(bytes + done, size, hex);
      if (!put) return false;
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
    char* at = putOffset(line, offset_);
    *at++ = '\n';
    output_.commit(static_cast<std::size_t>(at - line));
    return true;
  }

 private:
  char* room() { return reinterpret_cast<char*>(output_.room(kLongestLine)); }

  unsigned flags() const { return canonical_ ? BYTECONV_LOWER : flags_; }

  // The line's digits in groups: from the block's `groups` when there are some, else its own.
  char* putLineGroups(char* at, const unsigned char* bytes, std::size_t count, std::size_t group,
                      const char* groups) {
    if (groups == nullptr) return putGroups(at, kLongestLine, bytes, count, group, flags());
    return putCopy(at, groups, 2 * count + (count - 1) / group);
  }

  bool putLine(const unsigned char* bytes, std::size_t count, const char* groups) {
    char* const line = room();
    if (line == nullptr) return false;
    char* at = putOffset(line, offset_);
    *at++ = ':';
    *at++ = ' ';
    char* const hex = at;
    at = putLineGroups(at, bytes, count, group_, groups);
    at = putGap(at, hexWidth_ - static_cast<std::size_t>(at - hex));
    at = putText(at, bytes, count);
    *at++ = '\n';
    output_.commit(static_cast<std::size_t>(at - line));
    return true;
  }

  bool putCanonicalLine(const unsigned char* bytes, std::size_t count, const char* groups) {
    const bool whole = count == kCanonicalCols;
    if (whole && repeats(bytes)) return putStarOnce();
    starred_ = false;
    if (whole) {
      std::memcpy(last_, bytes, kCanonicalCols);
      haveLast_ = true;
    }
    char* const line = room();
    if (line == nullptr) return false;
    char* at = putOffset(line, offset_);
    at = putSpaces(at, 2);
    char* const hex = at;
    const std::size_t first = std::min(count, kCanonicalHalf);
    at = putLineGroups(at, bytes, first, 1, groups);
    if (count > kCanonicalHalf) {
      at = putSpaces(at, 2);
      at = putLineGroups(at, bytes + first, count - first, 1, groups + 3 * first);
    }
    at = putGap(at, kCanonicalHexWidth - static_cast<std::size_t>(at - hex));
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
  const bool blockWise_;        // one library call a block
  Buffer hex_;                  // its groups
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
