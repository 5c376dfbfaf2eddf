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

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned valueOf(char c) {
  if (c <= '9') return static_cast<unsigned>(c - '0');
  return static_cast<unsigned>((c | 0x20) - 'a' + 10);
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
      : output_(output), inputName_(inputName), text_(kLongest + kBlock), last_(kMostBytes) {}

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
    if (length == 1 && text[0] == '*') return takeStar(line);
    std::uint64_t offset;
    std::size_t at;
    Fault fault{nullptr, 0};
    if (!parseOffset(line, offset, at, fault)) return refuse(fault, line.number);
    HexColumn column;
    if (at == length) {
      if (!moveTo(offset, line)) return false;
      haveLast_ = false;
      return true;
    }
    if (!scanColumn(line, at, column, fault)) return refuse(fault, line.number);
    return moveTo(offset, line) && decodeColumn(line, column);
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
