// SPDX-License-Identifier: MIT
#include "messages.h"

#include <cstdarg>
#include <cstring>

namespace hexconv {

namespace {

constexpr const char kUsage[] =
    "Usage: hexconv encode [--spaces] [--lower] [--wrap N] [FILE]\n"
    "       hexconv decode [FILE]\n"
    "       hexconv byte N\n"
    "       hexconv --help | -h\n"
    "       hexconv --version\n"
    "\n"
    "Bytes to hex text and back. With no FILE, or when FILE is -, read standard input;\n"
    "write standard output.\n"
    "\n"
    "  encode      write the hex text of the bytes: uppercase pairs on one line, and a newline\n"
    "    --spaces  one space between pairs\n"
    "    --lower   lowercase digits\n"
    "    --wrap N  lines of at most N characters, broken between pairs, each ending with a\n"
    "              newline (0: one line)\n"
    "  decode      write the bytes of hex text; ASCII white space between digits is skipped,\n"
    "              any other byte that is not a hex digit stops with its offset named\n"
    "  byte N      print the hex, binary and decimal forms of N (0 to 255, or 0x00 to 0xFF)\n"
    "\n"
    "'hexconv encode --lower --wrap 60' writes what 'xxd -p' writes, and\n"
    "'hexconv encode --wrap 76' what 'basenc --base16' writes.\n"
    "\n"
    "Exit status: 0 on success, 1 for bad data or an I/O error, 2 for bad usage.\n";

void vcomplain(const char* format, std::va_list arguments) {
  std::fputs("hexconv: ", stderr);
  std::vfprintf(stderr, format, arguments);
  std::fputc('\n', stderr);
}

}  // namespace

void printUsage(std::FILE* stream) {
  std::fputs(kUsage, stream);
}

void printVersion() {
  std::fputs("hexconv (byteconv) " HEXCONV_VERSION "\n", stdout);
}

int usageError(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  vcomplain(format, arguments);
  va_end(arguments);
  printUsage(stderr);
  return kUsageError;
}

void complain(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  vcomplain(format, arguments);
  va_end(arguments);
}

void reportSystemError(const char* action, const char* name, const char* standardName, int error) {
  if (name == nullptr) {
    complain("cannot %s %s: %s", action, standardName, std::strerror(error));
  } else {
    complain("cannot %s '%s': %s", action, name, std::strerror(error));
  }
}

void reportBadDigit(std::uint64_t offset, unsigned char value) {
  complain("offset %llu: byte 0x%02X is not a hex digit", static_cast<unsigned long long>(offset),
           static_cast<unsigned>(value));
}

void reportUnpairedDigit(std::uint64_t offset) {
  complain("offset %llu: odd number of hex digits, the last has no pair",
           static_cast<unsigned long long>(offset));
}

}  // namespace hexconv
