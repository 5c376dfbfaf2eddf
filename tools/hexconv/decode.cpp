// SPDX-License-Identifier: MIT
#include <byteconv.h>

#include "messages.h"
#include "streaming.h"

namespace hexconv {

namespace {

constexpr std::size_t kBlock = 256 * 1024;  // text bytes read at a time
constexpr std::size_t kSlot = 64;           // room before the block that keeps it aligned
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Decodes blocks of text, each by one library call, white space skipped. A digit left without
// its partner at the end of a block is carried: it is put just before the next block, so that
// the two decode together.
class Decoder {
 public:
  Decoder(Output& output, const char* inputName, bool ignoreGarbage)
      : output_(output),
        inputName_(inputName),
        ignoreGarbage_(ignoreGarbage),
        text_(kSlot + kBlock),
        bytes_(kBlock / 2 + 1) {}

  // Where the next block is to be read, kBlock bytes at most.
  char* block() { return text_.data() + kSlot; }

  // Decodes the block of `size` bytes just read and writes its bytes. False, after reporting
  // a bad byte, or when a write failed (output's error() is set then).
  bool decodeBlock(std::size_t size) {
    char* text = block();
    std::size_t length = size;
    if (carried_) {
      *--text = carry_;
      ++length;
      moved_ = {0, carryOffset_};
    } else {
      moved_ = {kNone, 0};
    }
    textOffset_ = offset_ - (carried_ ? 1 : 0);
    carried_ = false;
    offset_ += size;
    return decodeText(text, length) && output_.error() == 0;
  }

  // At the end of the input: false, after reporting it, when a digit is left without a pair.
  bool finish() const {
    if (!carried_) return true;
    reportUnpairedDigit(inputName_, carryOffset_);
    return false;
  }

 private:
  // A digit that stands in the text away from where it was read: the carried digit, or with
  // --ignore-garbage one moved up to the next digit across a garbage byte.
  struct Moved {
    std::size_t at;        // its index in the text, or kNone
    std::uint64_t offset;  // where it was read
  };

  std::uint64_t inputOffset(std::size_t at) const {
    return at == moved_.at ? moved_.offset : textOffset_ + at;
  }

  // Decodes the whole text, or with --ignore-garbage each run between garbage bytes. False
  // after reporting a bad byte.
  bool decodeText(char* text, std::size_t length) {
    for (std::size_t at = 0;;) {
      std::size_t stop;
      const std::ptrdiff_t count = byteconv_hex_decode(bytes_.bytes(), kBlock / 2 + 1, text + at,
                                                       length - at, BYTECONV_SKIP_SPACE, &stop);
      if (count >= 0) return output_.put(bytes_.data(), static_cast<std::size_t>(count));
      if (count == BYTECONV_ERR_ODD) {
        writeWholePairs(text + at, stop);
        carry(text, at + stop);
        return true;
      }
      const std::size_t bad = at + stop;
      const std::size_t unpaired = at + writeWholePairs(text + at, stop);
      if (!ignoreGarbage_) return reportBadByte(bad, static_cast<unsigned char>(text[bad]));
      at = bad + 1;
      if (unpaired < bad) {
        text[--at] = text[unpaired];
        moved_ = {at, inputOffset(unpaired)};
      }
    }
  }

  // Writes the bytes of text[0, end), which holds digits and white space only. Returns the
  // index of a last digit without its pair, which is not decoded, or `end`.
  std::size_t writeWholePairs(const char* text, std::size_t end) {
    std::size_t unpaired = end;
    std::ptrdiff_t count = byteconv_hex_decode(bytes_.bytes(), kBlock / 2 + 1, text, end,
                                               BYTECONV_SKIP_SPACE, &unpaired);
    if (count == BYTECONV_ERR_ODD) {
      std::size_t ignored;
      count = byteconv_hex_decode(bytes_.bytes(), kBlock / 2 + 1, text, unpaired,
                                  BYTECONV_SKIP_SPACE, &ignored);
    }
    output_.put(bytes_.data(), static_cast<std::size_t>(count));
    return unpaired;
  }

  void carry(const char* text, std::size_t at) {
    carried_ = true;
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
  Buffer bytes_;
  std::uint64_t offset_ = 0;      // input offset of the next block
  std::uint64_t textOffset_ = 0;  // input offset of the text being decoded
  Moved moved_ = {kNone, 0};
  bool carried_ = false;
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
  if (!output.flush()) {
    reportSystemError("write", nullptr, "standard output", output.error());
    return kFailure;
  }
  return going && decoder.finish() ? kSuccess : kFailure;
}

}  // namespace hexconv
