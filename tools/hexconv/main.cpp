// SPDX-License-Identifier: MIT
// hexconv: bytes to hex text and back, through the byteconv library.
#include <CUtilByte.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "messages.h"
#include "options.h"
#include "streaming.h"
#include "streams.h"

namespace {

using namespace hexconv;

// N as decimal 0 to 255, or as 0xN / 0xNN.
bool parseByte(const char* text, unsigned char& value) {
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const char* digits = text + 2;
    const std::size_t length = std::strlen(digits);
    // A bare "0x" and anything over two digits stop here, so pair below is always filled from real
    // characters.
    if (length == 0 || length > 2) return false;
    // A single digit gets a leading zero: "0x7" becomes "07", while "0x1F" stays "1F".
    const char pair[3] = {length == 1 ? '0' : digits[0], digits[length - 1], 0};
    return CUtilByte::fromHexStr(pair, value);
  }
  unsigned number = 0;
  std::size_t length = 0;
  for (; text[length] != 0; ++length) {
    // Refusing a fourth digit keeps number at 999 or less, so it cannot overflow; "007" passes and
    // "0007" does not.
    if (text[length] < '0' || text[length] > '9' || length == 3) return false;
    number = number * 10 + static_cast<unsigned>(text[length] - '0');
  }
  // Catches the empty text, and 256 to 999, before the cast would cut them to 8 bits.
  if (length == 0 || number > 255) return false;
  value = static_cast<unsigned char>(number);
  return true;
}

// Output of printf and fputs to standard output, checked once at the end.
int finishStandardOutput() {
  // The flush brings out errors still hidden by buffering, and ferror recalls those of earlier
  // calls.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kSuccess;
  // Asked before the report, so that a closed pipe can end the program without a message.
  if (writeFailedOnClosedPipe()) endOnClosedPipe();
  reportSystemError("write", nullptr, "standard output", errno);
  return kFailure;
}

int describeByte(const char* text) {
  unsigned char value;
  if (!parseByte(text, value)) {
    return usageError("byte: '%s' is not a number from 0 to 255 (or 0x00 to 0xFF)", text);
  }
  // Room for 2, 8 and 3 digits, each with its terminator.
  char hex[3], binary[9], decimal[4];
  CUtilByte::toHexStr(value, hex);
  CUtilByte::toBinStr(value, binary);
  CUtilByte::toDecStr(value, decimal);
  std::printf("hex %s\nbin %s\ndec %s\n", hex, binary, decimal);
  return finishStandardOutput();
}

// The input is opened before any output exists, so a file that cannot be opened yields only the
// message.
int convert(const Options& options) {
  Input input;
  if (!input.open(options.file)) {
    reportSystemError("open", options.file, "standard input", input.error());
    return kFailure;
  }
  Output output;
  if (options.command == Command::decode) return decode(input, output, options.ignoreGarbage);
  if (options.command == Command::undump) return undump(input, output);
  if (options.command == Command::dump) {
    DumpLayout layout;
    layout.cols = static_cast<std::size_t>(options.cols);
    // The minimum is taken in 64 bits before the cast, so a huge group cannot wrap to a small one;
    // 300 with 16 columns gives 16, and 0 stays 0.
    layout.group = static_cast<std::size_t>(std::min<std::uint64_t>(options.group, options.cols));
    layout.upper = options.upper;
    layout.canonical = options.canonical;
    layout.seek = options.seek;
    layout.length = options.length;
    return dump(input, output, layout);
  }
  Layout layout;
  layout.spaces = options.spaces;
  layout.lower = options.lower;
  layout.wrap = options.wrap;
  return encode(input, output, layout);
}

}  // namespace

int main(int argc, char** argv) {
  prepareStandardStreams();
  Options options;
  // A status other than 0 is the exit code; 0 means the options are filled in and work goes on.
  if (const int status = parseOptions(argc, argv, options)) return status;
  switch (options.command) {
    case Command::help:
      printUsage();
      return finishStandardOutput();
    case Command::version:
      printVersion();
      return finishStandardOutput();
    case Command::byte:
      return describeByte(options.byteText);
    // convert tests for neither none nor encode, so both would end in its final encode call.
    case Command::none:
    case Command::encode:
    case Command::decode:
    case Command::dump:
    case Command::undump:
      break;
  }
  return convert(options);
}
