// SPDX-License-Identifier: MIT
#include <CUtilByte.h>
#include <CUtilHexStr.h>

#include <cstring>

#include "messages.h"
#include "streaming.h"

namespace hexconv {

namespace {

constexpr std::size_t kBlock = 256 * 1024;  // text bytes read at a time
constexpr std::size_t kSlot = 64;           // keeps the block where it is read aligned
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isAsciiSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The empty text is a hex string too, so a NUL needs its own test.
bool isHexDigit(char c) {
  const char probe[3] = {c, c, 0};
  return c != 0 && CUtilHexStr::isHexStr(probe);
}

// The index of the first byte of `digits` that is not a hex digit, or `count` if there is none.
std::size_t firstNonDigit(const char* digits, std::size_t count) {
  for (std::size_t at = 0; at + 1 < count; at += 2) {
    unsigned char ignored;
    const char pair[3] = {digits[at], digits[at + 1], 0};
    if (!CUtilByte::fromHexStr(pair, ignored)) return isHexDigit(digits[at]) ? at + 1 : at;
  }
  return count % 2 == 1 && !isHexDigit(digits[count - 1]) ? count - 1 : count;
}

// The position of the `index`-th byte of `text` that is not white space, or kNone.
std::size_t positionOfNonSpace(const char* text, std::size_t size, std::size_t index) {
  for (std::size_t at = 0; at < size; ++at) {
    if (isAsciiSpace(text[at])) continue;
    if (index-- == 0) return at;
  }
  return kNone;
}

std::size_t positionOfLastNonSpace(const char* text, std::size_t size) {
  while (size > 0 && isAsciiSpace(text[size - 1]))
    --size;
  return size == 0 ? kNone : size - 1;
}

// Decodes blocks of text; a digit without its partner at the end of a block waits for the next.
class Decoder {
 public:
  Decoder(Output& output, const char* inputName)
      : output_(output),
        inputName_(inputName),
        text_(kBlock + 2 * kSlot),
        digits_(kBlock + 2),
        bytes_(kBlock / 2 + 1) {}

  // Where the next block is to be read, kBlock bytes at most. The byte before it takes the
  // carried digit and the one after it a terminator, so that a block of one line is decoded
  // where it was read.
  char* block() { return text_.data() + kSlot; }

  // Decodes the block of `size` bytes just read and writes its bytes. False, after reporting
  // a bad byte, or when a write failed (output's error() is set then).
  bool decodeBlock(std::size_t size) {
    char* digits;
    const std::size_t count = digitsWithoutLineEnds(size, digits);
    if (!decodeDigits(digits, count)) {
      const std::size_t spaceless = digitsWithoutSpace(size);
      if (!decodeDigits(digits_.data(), spaceless)) return reportBadByte(size, spaceless);
    }
    noteCarryOffset(size);
    offset_ += size;
    return output_.error() == 0;
  }

  // At the end of the input: false, after reporting it, when a digit is left without a pair.
  bool finish() const {
    if (!carried_) return true;
    reportUnpairedDigit(inputName_, carryOffset_);
    return false;
  }

 private:
  // The common layouts, a single line or lines ending in "\n" or "\r\n", found a line at a
  // time with memchr: the block's digits with the carried digit before them, `digits` set to
  // where they are. Other white space stays among them.
  std::size_t digitsWithoutLineEnds(std::size_t size, char*& digits) {
    char* const begin = block();
    char* const end = begin + size;
    char* lineEnd = static_cast<char*>(std::memchr(begin, '\n', size));
    if (lineEnd == nullptr || lineEnd == end - 1) {
      if (lineEnd == nullptr) lineEnd = end;
      if (lineEnd > begin && lineEnd[-1] == '\r') --lineEnd;
      digits = begin;
      if (carried_) *--digits = carry_;
      return static_cast<std::size_t>(lineEnd - digits);
    }
    digits = digits_.data();
    char* out = digits;
    if (carried_) *out++ = carry_;
    std::size_t width = static_cast<std::size_t>(lineEnd - begin);
    for (char* line = begin; line < end;) {
      lineEnd = nextLineEnd(line, end, width);
      char* lineStop = lineEnd > line && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
      std::memcpy(out, line, static_cast<std::size_t>(lineStop - line));
      out += lineStop - line;
      width = static_cast<std::size_t>(lineEnd - line);
      line = lineEnd + 1;
    }
    return static_cast<std::size_t>(out - digits);
  }

  // Lines of a dump mostly have one width, so the line end is first looked for there. A line
  // end before it stays among the digits; they are then refused, and the block is read again
  // by digitsWithoutSpace.
  static char* nextLineEnd(char* line, char* end, std::size_t width) {
    const std::size_t left = static_cast<std::size_t>(end - line);
    if (width < left && line[width] == '\n') return line + width;
    char* found = static_cast<char*>(std::memchr(line, '\n', left));
    return found == nullptr ? end : found;
  }

  // Every layout: the carried digit and the block's bytes but its white space, in digits_.
  std::size_t digitsWithoutSpace(std::size_t size) {
    const char* text = block();
    char* out = digits_.data();
    std::size_t count = 0;
    if (carried_) out[count++] = carry_;
    for (std::size_t at = 0; at < size; ++at) {
      out[count] = text[at];
      count += isAsciiSpace(text[at]) ? 0 : 1;
    }
    return count;
  }

  // Decodes the whole pairs of `count` digits and writes their bytes; an odd last digit is
  // carried. False, writing nothing, when one of them is not a hex digit. `digits[count]` must
  // be writable: the terminator goes there, and it is restored afterwards.
  bool decodeDigits(char* digits, std::size_t count) {
    const std::size_t pairs = count / 2;
    const char last = digits[2 * pairs];
    digits[2 * pairs] = 0;
    const int decoded = CUtilHexStr::toByteArray(digits, bytes_.bytes(), static_cast<int>(pairs));
    digits[2 * pairs] = last;
    // A NUL among the digits ends the text early: toByteArray then decodes fewer pairs.
    if (decoded != static_cast<int>(pairs)) return false;
    const bool odd = count % 2 == 1;
    if (odd && !isHexDigit(last)) return false;
    output_.put(bytes_.data(), pairs);
    carried_ = odd;
    carry_ = last;
    return true;
  }

  // After a carried digit was taken from this block, the input offset of it.
  void noteCarryOffset(std::size_t size) {
    if (!carried_) return;
    const std::size_t last = positionOfLastNonSpace(block(), size);
    if (last != kNone) carryOffset_ = offset_ + last;
  }

  // Writes the bytes of the pairs before the first bad byte among the `count` gathered in
  // digits_, and names that byte.
  bool reportBadByte(std::size_t size, std::size_t count) {
    char* const digits = digits_.data();
    const std::size_t bad = firstNonDigit(digits, count);
    const std::size_t pairs = bad / 2;
    const char first = digits[2 * pairs];
    digits[2 * pairs] = 0;
    CUtilHexStr::toByteArray(digits, bytes_.bytes(), static_cast<int>(pairs));
    digits[2 * pairs] = first;
    output_.put(bytes_.data(), pairs);
    output_.flush();
    // The carried digit was checked when it was taken, so the bad byte is in this block.
    const std::size_t inBlock = bad - (carried_ ? 1 : 0);
    reportBadDigit(inputName_, offset_ + positionOfNonSpace(block(), size, inBlock),
                   static_cast<unsigned char>(digits[bad]));
    return false;
  }

  Output& output_;
  const char* inputName_;
  Buffer text_;
  Buffer digits_;
  Buffer bytes_;
  std::uint64_t offset_ = 0;  // input offset of the block
  bool carried_ = false;
  char carry_ = 0;
  std::uint64_t carryOffset_ = 0;
};

}  // namespace

int decode(Input& input, Output& output) {
  Decoder decoder(output, input.path());
  long got = 0;
  bool going = true;
  while (going && (got = input.read(decoder.block(), kBlock)) > 0) {
    going = decoder.decodeBlock(static_cast<std::size_t>(got));
  }
  if (going && got < 0) {
    output.flush();
    reportSystemError("read", input.path(), "standard input", input.error());
    return kFailure;
  }
  if (!output.flush()) {
    reportSystemError("write", nullptr, "standard output", output.error());
    return kFailure;
  }
  return going && decoder.finish() ? kSuccess : kFailure;
}

}  // namespace hexconv
