// hexconv: a small host program for byteconv.
//
//   hexconv encode [--spaces]   bytes on standard input -> uppercase hex text and a newline
//   hexconv decode              hex text on standard input -> bytes (ASCII white space skipped)
//   hexconv byte N              hex, binary and decimal forms of N (0 to 255, or 0xNN)
//
// Input is streamed in fixed-size chunks, so memory stays constant whatever the input size.
#include <CUtilByte.h>
#include <CUtilHexStr.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int kChunk = 64 * 1024;
constexpr int kUsageError = 2;
constexpr int kInputError = 1;

int usage() {
  std::fputs(
      "usage: hexconv encode [--spaces]   bytes on stdin -> hex text on stdout\n"
      "       hexconv decode              hex text on stdin -> bytes on stdout\n"
      "       hexconv byte N              hex, binary and decimal forms of N (0-255 or 0xNN)\n",
      stderr);
  return kUsageError;
}

void useBinaryStreams() {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool writeAll(const void* data, std::size_t size) {
  return std::fwrite(data, 1, size, stdout) == size;
}

int outputFailed() {
  std::fputs("hexconv: cannot write standard output\n", stderr);
  return kInputError;
}

int encode(bool spaced) {
  static unsigned char bytes[kChunk];
  static char text[3 * kChunk];
  bool first = true;
  std::size_t got;
  while ((got = std::fread(bytes, 1, kChunk, stdin)) > 0) {
    const int count = static_cast<int>(got);
    const int digits = spaced ? CUtilHexStr::fromByteArrayWithWS(bytes, count, text, 2 * count)
                              : CUtilHexStr::fromByteArray(bytes, count, text, 2 * count);
    const std::size_t length = std::strlen(text);
    if (digits != 2 * count || (spaced && !first && !writeAll(" ", 1)) || !writeAll(text, length)) {
      return outputFailed();
    }
    first = false;
  }
  return writeAll("\n", 1) && std::fflush(stdout) == 0 ? 0 : outputFailed();
}

bool isAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isHexDigit(char c) {
  const char probe[3] = {c, '0', 0};
  return CUtilHexStr::isHexStr(probe);
}

// Hex digits gathered from the input, with the input offset of each, decoded a chunk at a time.
class Decoder {
 public:
  // Adds the non-space characters of `chunk`, which starts at input offset `base`.
  void add(const char* chunk, std::size_t size, std::uint64_t base) {
    for (std::size_t i = 0; i < size; ++i) {
      if (isAsciiSpace(chunk[i])) continue;
      digits_[count_] = chunk[i];
      offsets_[count_] = base + i;
      ++count_;
    }
  }

  // Decodes and writes every whole pair gathered so far; an odd digit waits for its partner.
  // Returns false, after writing the bytes before it, at the first character that is no digit.
  bool flushPairs() {
    const std::size_t pairs = count_ / 2;
    const char odd = digits_[2 * pairs];
    digits_[2 * pairs] = 0;
    if (CUtilHexStr::toByteArray(digits_, bytes_, static_cast<int>(pairs)) < 0) {
      digits_[2 * pairs] = odd;
      return writeGoodPairsAndReport(firstBadPair(pairs));
    }
    if (!writeAll(bytes_, pairs)) return false;
    digits_[0] = odd;
    offsets_[0] = offsets_[2 * pairs];
    count_ -= 2 * pairs;
    return true;
  }

  // At the end of input: a digit left over has no partner.
  bool finish() {
    if (count_ == 0) return true;
    if (!isHexDigit(digits_[0])) return reportNonDigit(0);
    std::fprintf(stderr, "hexconv: offset %llu: odd number of hex digits, the last has no pair\n",
                 static_cast<unsigned long long>(offsets_[0]));
    return false;
  }

 private:
  std::size_t firstBadPair(std::size_t pairs) const {
    for (std::size_t pair = 0; pair < pairs; ++pair) {
      unsigned char byte;
      const char text[3] = {digits_[2 * pair], digits_[2 * pair + 1], 0};
      if (!CUtilByte::fromHexStr(text, byte)) return pair;
    }
    return pairs;
  }

  // Writes the `good` pairs before the first bad one, then reports its non-digit.
  bool writeGoodPairsAndReport(std::size_t good) {
    const char bad = digits_[2 * good];
    digits_[2 * good] = 0;
    CUtilHexStr::toByteArray(digits_, bytes_, static_cast<int>(good));
    digits_[2 * good] = bad;
    writeAll(bytes_, good);
    return reportNonDigit(2 * good);
  }

  bool reportNonDigit(std::size_t from) const {
    const std::size_t at = isHexDigit(digits_[from]) ? from + 1 : from;
    std::fprintf(stderr, "hexconv: offset %llu: byte 0x%02X is not a hex digit\n",
                 static_cast<unsigned long long>(offsets_[at]),
                 static_cast<unsigned>(static_cast<unsigned char>(digits_[at])));
    return false;
  }

  char digits_[kChunk + 2] = {};
  std::uint64_t offsets_[kChunk + 2] = {};
  unsigned char bytes_[kChunk / 2 + 1] = {};
  std::size_t count_ = 0;
};

int decode() {
  static char chunk[kChunk];
  static Decoder decoder;
  std::uint64_t offset = 0;
  std::size_t got;
  while ((got = std::fread(chunk, 1, kChunk, stdin)) > 0) {
    decoder.add(chunk, got, offset);
    offset += got;
    if (!decoder.flushPairs()) {
      std::fflush(stdout);
      return kInputError;
    }
  }
  const bool complete = decoder.finish();
  if (std::fflush(stdout) != 0) return outputFailed();
  return complete ? 0 : kInputError;
}

// N as decimal 0 to 255, or as 0xN / 0xNN.
bool parseByte(const char* text, unsigned char& value) {
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const char* digits = text + 2;
    const std::size_t length = std::strlen(digits);
    if (length == 0 || length > 2) return false;
    const char pair[3] = {length == 1 ? '0' : digits[0], digits[length - 1], 0};
    return CUtilByte::fromHexStr(pair, value);
  }
  unsigned number = 0;
  std::size_t length = 0;
  for (; text[length] != 0; ++length) {
    if (text[length] < '0' || text[length] > '9' || length == 3) return false;
    number = number * 10 + static_cast<unsigned>(text[length] - '0');
  }
  if (length == 0 || number > 255) return false;
  value = static_cast<unsigned char>(number);
  return true;
}

int describeByte(const char* argument) {
  unsigned char value;
  if (!parseByte(argument, value)) return usage();
  char hex[3], binary[9], decimal[4];
  CUtilByte::toHexStr(value, hex);
  CUtilByte::toBinStr(value, binary);
  CUtilByte::toDecStr(value, decimal);
  std::printf("hex %s\nbin %s\ndec %s\n", hex, binary, decimal);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  useBinaryStreams();
  if (argc == 2 && std::strcmp(argv[1], "encode") == 0) return encode(false);
  if (argc == 3 && std::strcmp(argv[1], "encode") == 0 && std::strcmp(argv[2], "--spaces") == 0) {
    return encode(true);
  }
  if (argc == 2 && std::strcmp(argv[1], "decode") == 0) return decode();
  if (argc == 3 && std::strcmp(argv[1], "byte") == 0) return describeByte(argv[2]);
  return usage();
}
