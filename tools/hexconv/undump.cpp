// SPDX-License-Identifier: MIT
#include <byteconv.h>

#include <algorithm>
#include <cstring>

#include "messages.h"
#include "streaming.h"

namespace hexconv {

namespace {

constexpr std::size_t kBlock = 256 * 1024;        // text bytes read at a time
constexpr std::size_t kLongest = 64 * 1024;       // the longest line, carried to the next block
constexpr std::size_t kMostBytes = kLongest / 2;  // the most bytes a line can hold
constexpr unsigned kMostOffsetDigits = 16;
constexpr std::size_t kGathered = 128 * 1024;  // digits decoded by one call, at most
static_assert(kGathered / 2 <= Output::kRoom, "their bytes fit in the output's room");

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned valueOf(char c) {
  if (c <= '9') return static_cast<unsigned>(c - '0');
  return static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHigh = 0x80 * kEachByte;

// The high bit of each byte whose low 7 bits lie in [low, high].
std::uint64_t within(std::uint64_t low7, unsigned low, unsigned high) {
  const std::uint64_t fromLow = (low7 + (0x80 - low) * kEachByte) & kHigh;
  const std::uint64_t aboveHigh = (low7 + (0x7F - high) * kEachByte) & kHigh;
  return fromLow & ~aboveHigh;
}

// The value of 8 hex digits, the first the highest, 8 bytes at once: each digit made its nibble,
// then the nibbles packed pair by pair (the first digit in the word's low byte, as it lies on
// the little-endian CPUs the tool is built for). False where one is no digit.
bool eightDigitsOf(const char* text, std::uint64_t& value) {
  std::uint64_t word;
  std::memcpy(&word, text, sizeof word);
  const std::uint64_t low7 = word & ~kHigh;
  const std::uint64_t letters = within(low7 | 0x20 * kEachByte, 'a', 'f');
  if (((within(low7, '0', '9') | letters) & ~word) != kHigh) return false;
  std::uint64_t nibbles = (word & 0x0F * kEachByte) + (letters >> 7) * 9;
  nibbles = (nibbles & 0x0F000F000F000F00) >> 8 | (nibbles & 0x000F000F000F000F) << 4;
  nibbles = (nibbles & 0x00FF000000FF0000) >> 16 | (nibbles & 0x000000FF000000FF) << 8;
  value = (nibbles >> 32 & 0xFFFF) | (nibbles & 0xFFFF) << 16;
  return true;
}

// One line of a dump, without its line end, and where it stands in the input.
struct Line {
  const char* text;
  std::size_t length;
  std::uint64_t number;  // from 1
};

// Why a line is refused; `column` from 1, 0 where none is named.
struct Fault {
  const char* what;
  std::size_t column;
};

// The columns of a line's digits: [start, end) holds groups of digits with spaces between them.
struct HexColumn {
  std::size_t start;
  std::size_t end;
  std::size_t spaces;
};

// The shape of the last line read by the scan: where its hex column lies, the runs of digits in
// it (all of one length), and what follows it. A line of the same shape needs no scan: its runs
// are gathered and decoded as one text, and the spaces between and after them checked.
struct Shape {
  static constexpr std::size_t kMostRuns = 256;
  static constexpr std::size_t kMostDigits = 512;  // those of 256 bytes, xxd's widest line
  bool valid = false;
  bool canonical = false;
  std::size_t start = 0;  // the hex column, from the line's start
  std::size_t end = 0;
  std::size_t run = 0;  // digits in each run
  std::size_t runs = 0;
  std::uint16_t runStarts[kMostRuns] = {};  // from the column's start
  std::size_t after = 0;  // spaces after the column: xxd 2, or 0 where it ends the line; hexdump
                          // -C those before its '|'
};

// xxd: groups of an even number of digits, one space between them, the column ended by two
// spaces (the text column follows) or by the line's end.
bool scanXxdColumn(const Line& line, std::size_t start, HexColumn& column, Fault& fault) {
  const char* const text = line.text;
  std::size_t at = start, spaces = 0;
  for (;;) {
    const std::size_t group = at;
    while (at < line.length && text[at] != ' ')
      ++at;
    if ((at - group) % 2 != 0) {
      fault = {"a group of an odd number of digits", group + 1};
      return false;
    }
    if (at == group && at == start && at < line.length) {
      fault = {"no digits after the offset", at + 1};
      return false;
    }
    if (at + 1 >= line.length || text[at + 1] == ' ') break;
    ++at;
    ++spaces;
  }
  column = {start, at, spaces};
  return true;
}

// hexdump -C: pairs of digits, one or two spaces between them, then spaces up to the '|' that
// opens the text column.
bool scanCanonicalColumn(const Line& line, std::size_t start, HexColumn& column, Fault& fault) {
  const char* const text = line.text;
  const void* bar = std::memchr(text + start, '|', line.length - start);
  if (bar == nullptr) {
    fault = {"no '|' opens the text column", 0};
    return false;
  }
  const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(bar) - text);
  std::size_t at = start, spaces = 0, end = start;
  while (at < stop) {
    const std::size_t gap = at;
    while (at < stop && text[at] == ' ')
      ++at;
    if (at == stop) break;
    if (at - gap > 2 || (at == gap && at != start)) {
      fault = {"not a column of pairs of digits", at + 1};
      return false;
    }
    if (at > gap) spaces += at - gap;
    const std::size_t pair = at;
    while (at < stop && text[at] != ' ')
      ++at;
    if (at - pair != 2) {
      fault = {"not a column of pairs of digits", pair + 1};
      return false;
    }
    end = at;
  }
  if (end == start) {
    fault = {"no digits after the offset", start + 1};
    return false;
  }
  column = {start, end, spaces};
  return true;
}

// Reads lines back into bytes. The bytes of each line are decoded by one library call, straight
// into the output; the position in the output is what a line's offset is checked against.
class Undumper {
 public:
  Undumper(Output& output, const char* inputName)
      : output_(output),
        inputName_(inputName),
        text_(kLongest + kBlock),
        last_(kMostBytes),
        gathering_(kGathered) {}

  // Where the next block is to be read, kBlock bytes at most.
  char* block() { return text_.data() + kLongest; }

  // Takes the `size` bytes just read: every whole line among them, with what was carried.
  bool takeBlock(std::size_t size) {
    const char* text = block() - carried_;
    const char* const end = block() + size;
    for (;;) {
      const void* newline = std::memchr(text, '\n', static_cast<std::size_t>(end - text));
      if (newline == nullptr) break;
      const char* const lineEnd = static_cast<const char*>(newline);
      if (!takeLine(text, static_cast<std::size_t>(lineEnd - text))) return false;
      text = lineEnd + 1;
    }
    return carry(text, static_cast<std::size_t>(end - text));
  }

  // At the end of the input: the last line, when no line end follows it, and a '*' left open.
  bool finish() {
    if (carried_ > 0 && !takeLine(block() - carried_, carried_)) return false;
    if (!decodeGathered()) return false;
    if (!repeating_) return true;
    return refuse({"'*' with no offset after it to end the repeat", 0}, number_);
  }

 private:
  bool carry(const char* rest, std::size_t size) {
    if (size > kLongest) return refuse({"a line longer than 65536 bytes", 0}, number_ + 1);
    std::memmove(block() - size, rest, size);
    carried_ = size;
    return true;
  }

  bool takeLine(const char* text, std::size_t length) {
    if (length > 0 && text[length - 1] == '\r') --length;
    const Line line{text, length, ++number_};
    if (gatherShaped(line)) return true;
    if (!decodeGathered()) return false;
    if (length == 1 && text[0] == '*') return takeStar(line);
    std::uint64_t offset;
    std::size_t at;
    Fault fault{nullptr, 0};
    if (!parseOffset(line, offset, at, fault)) return refuse(fault, line.number);
    if (at == length) {
      if (!moveTo(offset, line)) return false;
      haveLast_ = false;
      return true;
    }
    HexColumn column;
    if (!scanColumn(line, at, column, fault)) return refuse(fault, line.number);
    noteShape(line, column);
    return moveTo(offset, line) && decodeColumn(line, column);
  }

  // Takes a line of the last shape whose offset follows on the lines before it: its runs of
  // digits are gathered after those of the lines before, to be decoded with them. False, having
  // taken nothing, for any other line.
  bool gatherShaped(const Line& line) {
    const Shape& shape = shape_;
    const char* const text = line.text;
    if (!shape.valid || repeating_ || line.length <= shape.start) return false;
    if (text[shape.start - 1] != ' ' || text[shape.start - 2] != (shape.canonical ? ' ' : ':')) {
      return false;
    }
    const std::size_t after = shape.end + shape.after;
    if (shape.canonical ? after >= line.length || text[after] != '|'
                        : (shape.after == 0 ? line.length != after : line.length < after)) {
      return false;
    }
    const std::size_t perLine = shape.run * shape.runs;
    if (!allSpaces(text + shape.end, shape.after) || gathered_ + perLine > kGathered) return false;
    std::uint64_t offset;
    if (!offsetOf(text, shape.start - 2, offset) || offset != position_ + gathered_ / 2) {
      return false;
    }
    if (!gatherRuns(text + shape.start, gathering_.data() + gathered_)) return false;
    if (gathered_ == 0) firstGathered_ = line.number;
    gathered_ += perLine;
    return true;
  }

  // The value of the offset of `digits` digits at the start of a line; false where one is none.
  static bool offsetOf(const char* text, std::size_t digits, std::uint64_t& offset) {
    if (digits == 8) return eightDigitsOf(text, offset);
    if (digits > kMostOffsetDigits) return false;
    offset = 0;
    for (std::size_t at = 0; at < digits; ++at) {
      if (!isHexDigit(text[at])) return false;
      offset = offset << 4 | valueOf(text[at]);
    }
    return true;
  }

  // Decodes the digits gathered from lines of the last shape into the output, the last line's
  // bytes kept for a '*'. At a byte that is no digit, the lines before its own go out, and its
  // line and column are named.
  bool decodeGathered() {
    if (gathered_ == 0) return true;
    const std::size_t length = gathered_;
    gathered_ = 0;
    unsigned char* const out = output_.room(length / 2);
    if (out == nullptr) return false;
    std::size_t stop;
    const std::ptrdiff_t count =
        byteconv_hex_decode(out, length / 2, gathering_.data(), length, 0, &stop);
    const std::size_t perLine = shape_.run * shape_.runs;
    if (count < 0) {
      const std::size_t line = stop / perLine;
      byteconv_hex_decode(out, length / 2, gathering_.data(), line * perLine, 0, nullptr);
      output_.commit(line * perLine / 2);
      const std::size_t digit = stop % perLine;
      const std::size_t column =
          shape_.start + shape_.runStarts[digit / shape_.run] + digit % shape_.run + 1;
      complainAt(firstGathered_ + line, "column %llu: byte 0x%02X is not a hex digit",
                 static_cast<unsigned long long>(column),
                 static_cast<unsigned>(static_cast<unsigned char>(gathering_.data()[stop])));
      return false;
    }
    const std::size_t bytes = length / 2;
    std::memcpy(last_.data(), out + bytes - perLine / 2, perLine / 2);
    lastSize_ = perLine / 2;
    haveLast_ = true;
    output_.commit(bytes);
    position_ += bytes;
    return true;
  }

  // Copies the runs of digits of a column of the last shape together; false where anything but
  // spaces stands between them, or a run begins or ends with one.
  bool gatherRuns(const char* column, char* digits) const {
    switch (shape_.run) {
      case 2:
        return gatherRunsOf<2>(column, digits);
      case 4:
        return gatherRunsOf<4>(column, digits);
      case 8:
        return gatherRunsOf<8>(column, digits);
      default:
        return gatherRunsOf<0>(column, digits);
    }
  }

  // kRun digits a run, or with kRun 0 those of the shape.
  template <std::size_t kRun>
  bool gatherRunsOf(const char* column, char* digits) const {
    const Shape& shape = shape_;
    const std::size_t run = kRun != 0 ? kRun : shape.run;
    for (std::size_t i = 0; i < shape.runs; ++i, digits += run) {
      const std::size_t runEnd = shape.runStarts[i] + run;
      const std::size_t next = i + 1 < shape.runs ? shape.runStarts[i + 1] : runEnd;
      // A line that ends in a shorter run (the last of a dump) is read by the scan.
      if (column[shape.runStarts[i]] == ' ' || column[runEnd - 1] == ' ') return false;
      if (!allSpaces(column + runEnd, next - runEnd)) return false;
      std::memcpy(digits, column + shape.runStarts[i], kRun != 0 ? kRun : run);
    }
    return true;
  }

  static bool allSpaces(const char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      if (text[i] != ' ') return false;
    }
    return true;
  }

  // Keeps the shape of a line the scan read, when its runs of digits are all of one length.
  void noteShape(const Line& line, const HexColumn& column) {
    Shape& shape = shape_;
    shape.valid = false;
    shape.canonical = line.text[column.start - 1] == ' ' && line.text[column.start - 2] == ' ';
    shape.start = column.start;
    shape.end = column.end;
    shape.runs = 0;
    const char* const text = line.text + column.start;
    const std::size_t length = column.end - column.start;
    for (std::size_t at = 0; at < length;) {
      const std::size_t runStart = at;
      while (at < length && text[at] != ' ')
        ++at;
      const std::size_t run = at - runStart;
      if (shape.runs == Shape::kMostRuns || (shape.runs > 0 && run != shape.run)) return;
      shape.run = run;
      shape.runStarts[shape.runs++] = static_cast<std::uint16_t>(runStart);
      while (at < length && text[at] == ' ')
        ++at;
    }
    std::size_t after = column.end;
    while (after < line.length && line.text[after] == ' ' &&
           (shape.canonical || after < column.end + 2))
      ++after;
    shape.after = after - column.end;
    shape.valid = shape.runs > 0 && shape.run * shape.runs <= Shape::kMostDigits &&
                  (shape.canonical || shape.after == 2 || after == line.length);
  }

  bool takeStar(const Line& line) {
    if (!haveLast_) return refuse({"'*' with no line before it to repeat", 0}, line.number);
    repeating_ = true;
    return true;
  }

  // The offset's digits at the start of the line; `at` is left after them.
  static bool parseOffset(const Line& line, std::uint64_t& offset, std::size_t& at, Fault& fault) {
    offset = 0;
    for (at = 0; at < line.length && isHexDigit(line.text[at]); ++at) {
      if (at == kMostOffsetDigits) {
        fault = {"an offset of more than 16 digits", 1};
        return false;
      }
      offset = offset << 4 | valueOf(line.text[at]);
    }
    if (at > 0) return true;
    fault = {"no offset at the start of the line", 1};
    return false;
  }

  // "OFFSET: " opens xxd's hex column, "OFFSET  " that of hexdump -C.
  static bool scanColumn(const Line& line, std::size_t at, HexColumn& column, Fault& fault) {
    const char* const text = line.text;
    if (text[at] == ':') {
      const std::size_t start = at + 1 < line.length && text[at + 1] == ' ' ? at + 2 : at + 1;
      return scanXxdColumn(line, start, column, fault);
    }
    if (text[at] == ' ' && at + 1 < line.length && text[at + 1] == ' ') {
      return scanCanonicalColumn(line, at + 2, column, fault);
    }
    fault = {"neither 'OFFSET: HEX' of xxd nor 'OFFSET  HEX  |TEXT|' of hexdump -C", at + 1};
    return false;
  }

  // Brings the output to `offset`: zero bytes across a gap, or after a '*' the line before it
  // as many times as it takes.
  bool moveTo(std::uint64_t offset, const Line& line) {
    if (offset < position_) {
      complainAt(line.number, "offset 0x%llx goes back before 0x%llx, the end of the line before",
                 static_cast<unsigned long long>(offset),
                 static_cast<unsigned long long>(position_));
      return false;
    }
    const std::uint64_t gap = offset - position_;
    if (repeating_) {
      repeating_ = false;
      if (gap % lastSize_ != 0) {
        complainAt(line.number,
                   "offset 0x%llx ends no whole number of the %llu-byte lines '*' "
                   "repeats",
                   static_cast<unsigned long long>(offset),
                   static_cast<unsigned long long>(lastSize_));
        return false;
      }
      for (std::uint64_t copies = gap / lastSize_; copies > 0; --copies) {
        if (!output_.put(last_.data(), lastSize_)) return false;
      }
    } else {
      static const char kZeros[4096] = {};
      for (std::uint64_t left = gap; left > 0;) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, 4096));
        if (!output_.put(kZeros, size)) return false;
        left -= size;
      }
    }
    position_ = offset;
    return output_.error() == 0;
  }

  bool decodeColumn(const Line& line, const HexColumn& column) {
    const std::size_t length = column.end - column.start;
    const std::size_t count = (length - column.spaces) / 2;
    unsigned char* const out = output_.room(count);
    if (out == nullptr) return false;
    std::size_t stop;
    const std::ptrdiff_t result = byteconv_hex_decode(out, count, line.text + column.start, length,
                                                      BYTECONV_SKIP_SPACE, &stop);
    if (result == BYTECONV_ERR_DIGIT) {
      const unsigned char bad = static_cast<unsigned char>(line.text[column.start + stop]);
      complainAt(line.number, "column %llu: byte 0x%02X is not a hex digit",
                 static_cast<unsigned long long>(column.start + stop + 1),
                 static_cast<unsigned>(bad));
      return false;
    }
    // Other white space inside a group leaves fewer digits than the column's width tells.
    if (result != static_cast<std::ptrdiff_t>(count)) {
      return refuse({"white space inside a group of digits", column.start + 1}, line.number);
    }
    std::memcpy(last_.data(), out, count);
    lastSize_ = count;
    haveLast_ = count > 0;
    output_.commit(count);
    position_ += count;
    return true;
  }

  bool refuse(const Fault& fault, std::uint64_t number) {
    if (fault.column == 0) {
      complainAt(number, "%s", fault.what);
    } else {
      complainAt(number, "column %llu: %s", static_cast<unsigned long long>(fault.column),
                 fault.what);
    }
    return false;
  }

  // The bytes before the bad line go out first, so that they come before the message.
  template <class... Values>
  void complainAt(std::uint64_t number, const char* format, Values... values) {
    output_.flush();
    reportBadLine(inputName_, number, format, values...);
  }

  Output& output_;
  const char* const inputName_;
  Buffer text_;
  Buffer last_;  // the bytes of the last line, which a '*' repeats
  Shape shape_;
  Buffer gathering_;  // digits of lines of the last shape, not yet decoded
  std::size_t gathered_ = 0;
  std::uint64_t firstGathered_ = 0;  // the number of the first of their lines
  std::size_t lastSize_ = 0;
  bool haveLast_ = false;       // the line before holds bytes
  bool repeating_ = false;      // a '*' waits for the offset it repeats to
  std::size_t carried_ = 0;     // bytes of a line begun in the block before
  std::uint64_t number_ = 0;    // of the last line taken
  std::uint64_t position_ = 0;  // output bytes written
};

}  // namespace

int undump(Input& input, Output& output) {
  Undumper undumper(output, input.path());
  long got = 0;
  bool going = true;
  while (going && (got = input.read(undumper.block(), kBlock)) > 0) {
    going = undumper.takeBlock(static_cast<std::size_t>(got));
  }
  if (going && got < 0) {
    output.flush();
    reportSystemError("read", input.path(), "standard input", input.error());
    return kFailure;
  }
  const bool complete = going && undumper.finish();
  if (!output.flush()) {
    reportSystemError("write", nullptr, "standard output", output.error());
    return kFailure;
  }
  return complete ? kSuccess : kFailure;
}

}  // namespace hexconv
