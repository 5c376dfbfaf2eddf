// SPDX-License-Identifier: MIT
#include <byteconv.h>

#include <cstring>

#include "messages.h"
#include "streaming.h"

namespace hexconv {

namespace {

constexpr std::size_t kBlock = 256 * 1024;  // text bytes read at a time
constexpr std::size_t kTail = 256;          // the longest text carried to the next block
constexpr std::size_t kSlot = 4096;  // room for it before the block, which stays page-aligned
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
static_assert((kTail + 1 + kBlock) / 2 <= Output::kRoom, "a block's bytes fit in the room");

bool isAsciiSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isHexDigit(unsigned char c) {
  return static_cast<unsigned char>(c - '0') < 10 ||
         static_cast<unsigned char>((c | 0x20) - 'a') < 6;
}

// Where a text is cut for one library call: after its last byte that the decode skips (white
// space, or with --ignore-garbage any byte that is no digit), when that is among its last kTail
// bytes, else at its end. Dumps come in lines of pairs or in separated pairs, so the cut text
// then holds an even number of digits, which the library decodes in one call; an odd count
// costs a second call, to decode all but the last digit.
std::size_t cutOf(const char* text, std::size_t length, bool ignoreGarbage) {
  const std::size_t floor = length > kTail ? length - kTail : 0;
  for (std::size_t at = length; at > floor; --at) {
    const auto c = static_cast<unsigned char>(text[at - 1]);
    if (ignoreGarbage ? !isHexDigit(c) : isAsciiSpace(text[at - 1])) return at;
  }
  return length;
}

// Decodes blocks of text, white space (or with --ignore-garbage every byte that is no digit)
// skipped by the library, each block by one library call (and one more when the cut text holds
// an odd number of digits, or at a bad byte). What follows the cut of a block is carried, and so
// is a last digit left without its partner before it: they are put just before the next block,
// so that they decode with it.
class Decoder {
 public:
  Decoder(Output& output, const char* inputName, bool ignoreGarbage)
      : output_(output),
        inputName_(inputName),
        ignoreGarbage_(ignoreGarbage),
        text_(kSlot + kBlock) {}

  // Where the next block is to be read, kBlock bytes at most.
  char* block() { return text_.data() + kSlot; }

  // Decodes the block of `size` bytes just read, with what was carried, and writes its bytes.
  // False, after reporting a bad byte, or when a write failed (output's error() is set then).
  bool decodeBlock(std::size_t size) { return decodeWithCarried(size, false); }

  // At the end of the input decodes what is carried. False, after reporting it, at a bad byte
  // or when a digit is left without a pair.
  bool finish() {
    if (!decodeWithCarried(0, true)) return false;
    if (!digitCarried_) return true;
    output_.flush();
    reportUnpairedDigit(inputName_, carryOffset_);
    return false;
  }

 private:
  bool decodeWithCarried(std::size_t size, bool last) {
    char* const text = block() - carried_;
    const std::size_t length = carried_ + size;
    moved_ = digitCarried_ ? Moved{0, carryOffset_} : Moved{kNone, 0};
    textOffset_ = offset_ - carried_;
    offset_ += size;
    digitCarried_ = false;
    const std::size_t cut = last ? length : cutOf(text, length, ignoreGarbage_);
    if (!decodeText(text, cut)) return false;
    carry(text + cut, length - cut);
    return output_.error() == 0;
  }

  // Puts the `size` bytes at `rest`, after the carried digit if there is one, before the block.
  void carry(const char* rest, std::size_t size) {
    char* to = block() - size;
    std::memmove(to, rest, size);
    if (digitCarried_) *--to = carry_;
    carried_ = static_cast<std::size_t>(block() - to);
  }

  // A digit that stands in the text away from where it was read: the carried digit.
  struct Moved {
    std::size_t at;        // its index in the text, or kNone
    std::uint64_t offset;  // where it was read
  };

  std::uint64_t inputOffset(std::size_t at) const {
    return at == moved_.at ? moved_.offset : textOffset_ + at;
  }

  // Decodes the whole text. False after reporting a bad byte.
  bool decodeText(const char* text, std::size_t length) {
    std::size_t stop;
    const std::ptrdiff_t count = decodeInto(text, length, stop);
    if (count >= 0) return true;
    writeWholePairs(text, stop);
    if (count == BYTECONV_ERR_ODD) {
      carryDigit(text, stop);
      return true;
    }
    return reportBadByte(stop, static_cast<unsigned char>(text[stop]));
  }

  // Writes the bytes of text[0, end), which holds digits and skipped bytes only. Returns the
  // index of a last digit without its pair, which is not decoded, or `end`.
  std::size_t writeWholePairs(const char* text, std::size_t end) {
    std::size_t unpaired = end;
    if (decodeInto(text, end, unpaired) == BYTECONV_ERR_ODD) {
      std::size_t ignored;
      decodeInto(text, unpaired, ignored);
    }
    return unpaired;
  }

  // One library call: the bytes of text[0, length) go straight into the output's buffer.
  // Returns the call's result, or 0 when the output has failed.
  std::ptrdiff_t decodeInto(const char* text, std::size_t length, std::size_t& stop) {
    const std::size_t most = length / 2;
    unsigned char* const out = output_.room(most);
    if (out == nullptr) {
      stop = length;
      return 0;
    }
    const unsigned flags = ignoreGarbage_ ? BYTECONV_SKIP_NON_DIGITS : BYTECONV_SKIP_SPACE;
    const std::ptrdiff_t count = byteconv_hex_decode(out, most, text, length, flags, &stop);
    if (count > 0) output_.commit(static_cast<std::size_t>(count));
    return count;
  }

  void carryDigit(const char* text, std::size_t at) {
    digitCarried_ = true;
    carry_ = text[at];
    carryOffset_ = inputOffset(at);
  }

  // The bytes before the bad one go out first, so that they come before the message.
  bool reportBadByte(std::size_t at, unsigned char value) {
    output_.flush();
    reportBadDigit(inputName_, inputOffset(at), value);
    return false;
  }

  Output& output_;
  const char* const inputName_;
  const bool ignoreGarbage_;
  Buffer text_;
  std::uint64_t offset_ = 0;      // input offset of the next block
  std::uint64_t textOffset_ = 0;  // input offset of the text being decoded
  Moved moved_ = {kNone, 0};
  std::size_t carried_ = 0;  // bytes carried before the block, the digit among them
  bool digitCarried_ = false;
  char carry_ = 0;
  std::uint64_t carryOffset_ = 0;
};

}  // namespace

int decode(Input& input, Output& output, bool ignoreGarbage) {
  Decoder decoder(output, input.path(), ignoreGarbage);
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
  const bool complete = going && decoder.finish();
  if (!output.flush()) {
    reportSystemError("write", nullptr, "standard output", output.error());
    return kFailure;
  }
  return complete ? kSuccess : kFailure;
}

}  // namespace hexconv
