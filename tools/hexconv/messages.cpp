// SPDX-License-Identifier: MIT
#include "messages.h"

#include <cstdarg>
#include <cstring>

namespace hexconv {

namespace {

// Holds the program's fixed texts and words its diagnostics. Help and version go to standard
// output, where main checks for write errors afterwards; complaints go to standard error, so they
// never mix with converted bytes. Most reports pass through complain to vcomplain, which adds the
// program's name and the line end. The reporting functions only print, apart from usageError,
// which also supplies an exit status.
constexpr const char kUsage[] =
    "Usage: hexconv encode [-s] [-l] [-w N] [FILE]\n"
    "       hexconv decode [-i] [FILE]\n"
    "       hexconv dump [-c COLS] [-g BYTES] [-u] [-C] [-s OFFSET] [-l LEN] [FILE]\n"
    "       hexconv undump [FILE]\n"
    "       hexconv byte N\n"
    "       hexconv -h | --help\n"
    "       hexconv --version\n"
    "\n"
    "Bytes to hex text and back. With no FILE, or when FILE is -, read standard input;\n"
    "write standard output.\n"
    "\n"
    "encode: write the hex text of the bytes, uppercase pairs on one line, and a newline\n"
    "  -s, --spaces          one space between pairs\n"
    "  -l, --lower           lowercase digits\n"
    "  -w, --wrap=N          lines of N characters, each ending with a newline; a pair\n"
    "                        is split at an odd N, as basenc splits it; with --spaces a\n"
    "                        line holds the whole pairs that fit, at least one\n"
    "                        (0, the default: one line)\n"
    "decode: write the bytes of hex text, digits of either case; white space is\n"
    "        skipped anywhere, any other byte stops decoding with its offset named\n"
    "  -i, --ignore-garbage  skip every byte that is not a hex digit; digits pair up\n"
    "                        across it, as basenc -d -i pairs them (xxd -r -p drops a\n"
    "                        digit cut off from its partner by a byte that is not space)\n"
    "dump: write the dump that 'xxd FILE' writes: offsets, groups of digits, the text\n"
    "  -c, --cols=COLS       COLS bytes a line, 1 to 256 (16)\n"
    "  -g, --group=BYTES     BYTES bytes a group (2); 0 for one group a line\n"
    "  -u, --upper           uppercase digits (the offsets stay lowercase)\n"
    "  -C, --canonical       write what 'hexdump -C' writes, '*' for repeated lines\n"
    "  -s, --seek=OFFSET     skip OFFSET bytes first; the offsets start at it\n"
    "  -l, --length=LEN      stop after LEN bytes\n"
    "      numbers as xxd reads them: 16, 0x10 or 020; under encode -s and -l are\n"
    "      --spaces and --lower\n"
    "undump: write the bytes of a dump of either form, or of xxd at any -c and -g;\n"
    "        a gap in the offsets is written as zero bytes, '*' repeats the line\n"
    "        before it; a bad digit or group, or an offset going back, stops it with\n"
    "        the line named (xxd -r reads on in silence)\n"
    "byte N: print the hex, binary and decimal forms of N (0 to 255, or 0x00 to 0xFF)\n"
    "\n"
    "  -h, --help            print this help and exit\n"
    "      --version         print the version and exit\n"
    "\n"
    "Short options combine (-lw60), options may follow FILE, and -- ends them.\n"
    "'hexconv encode -w N' writes what 'basenc --base16 -w N' writes (N >= 1; basenc's\n"
    "default is 76), and 'hexconv encode -l -w 2N' what 'xxd -p -c N' writes (xxd's\n"
    "default is 30, so -l -w 60). 'hexconv decode' reads the text of both back, and\n"
    "'hexconv decode -i' what 'basenc -d -i --base16' reads.\n"
    "\n"
    "Exit status: 0 on success, 1 for bad hex text, a bad dump or an I/O error, 2 for\n"
    "bad usage.\n"
    "A closed output pipe ends hexconv silently, as it ends cat.\n";

// Takes the place of the file name in messages about an input whose name is null.
constexpr const char kStandardInput[] = "standard input";

// Adds the prefix and the newline itself, so formats should carry neither. The argument list is
// used up by the call; the caller still has to end it and cannot read it again.
void vcomplain(const char* format, std::va_list arguments) {
  std::fputs("hexconv: ", stderr);
  std::vfprintf(stderr, format, arguments);
  std::fputc('\n', stderr);
}

}  // namespace

// fputs takes the text as it stands, so a percent sign added to the help needs no doubling.
void printUsage() {
  std::fputs(kUsage, stdout);
}

// HEXCONV_VERSION has to be a string literal, since it is joined to its neighbours at compile
// time.
void printVersion() {
  std::fputs("hexconv (byteconv) " HEXCONV_VERSION "\n", stdout);
}

// Returns kUsageError so that a caller can report and leave in one statement, as describeByte
// does.
int usageError(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  vcomplain(format, arguments);
  va_end(arguments);
  std::fputs("Try 'hexconv --help' for more information.\n", stderr);
  return kUsageError;
}

void complain(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  vcomplain(format, arguments);
  va_end(arguments);
}

// The error code comes in as a value, not from errno here, so calls made between the failure and
// the report cannot change it. A null name selects standardName, without quotes: "cannot write
// standard output: ..." against "cannot open 'a.txt': ...".
void reportSystemError(const char* action, const char* name, const char* standardName, int error) {
  if (name == nullptr) {
    complain("cannot %s %s: %s", action, standardName, std::strerror(error));
  } else {
    complain("cannot %s '%s': %s", action, name, std::strerror(error));
  }
}

// The offset counts input bytes from 0, and the value is shown in hex because the byte may not be
// printable: a 'g' at offset 5 reads "offset 5: byte 0x67 is not a hex digit".
void reportBadDigit(const char* input, std::uint64_t offset, unsigned char value) {
  complain("%s: offset %llu: byte 0x%02X is not a hex digit", input ? input : kStandardInput,
           static_cast<unsigned long long>(offset), static_cast<unsigned>(value));
}

// Writes its own prefix instead of calling complain, because the input name and line number come
// before a format that has its own argument list. The name is passed as an argument, never as part
// of a format, so a percent sign in it does no harm.
void reportBadLine(const char* input, std::uint64_t line, const char* format, ...) {
  std::fprintf(stderr, "hexconv: %s: line %llu: ", input ? input : kStandardInput,
               static_cast<unsigned long long>(line));
  std::va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
}

// The offset is that of the digit left over, not of the end of the input: for "ABC" the decoder
// pairs A with B and reports offset 2.
void reportUnpairedDigit(const char* input, std::uint64_t offset) {
  complain("%s: offset %llu: odd number of hex digits, the last has no pair",
           input ? input : kStandardInput, static_cast<unsigned long long>(offset));
}

}  // namespace hexconv
