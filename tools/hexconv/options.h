// SPDX-License-Identifier: MIT
// The command line of hexconv:
//   hexconv encode [-s|--spaces] [-l|--lower] [-w N|--wrap=N] [FILE]
//   hexconv decode [-i|--ignore-garbage] [FILE]
//   hexconv dump [-c N|--cols=N] [-g N|--group=N] [-u|--upper] [-C|--canonical]
//                [-s N|--seek=N] [-l N|--length=N] [FILE]
//   hexconv undump [FILE]
//   hexconv byte N
//   hexconv -h|--help
//   hexconv --version
// Options are GNU style: short ones combine ("-lw60"), a long one may be shortened while it
// stays unambiguous, options may follow operands, and "--" ends them. A letter that means one
// thing under encode and another under dump (-s, -l) is read by the command named on the line.
#ifndef HEXCONV_OPTIONS_H
#define HEXCONV_OPTIONS_H

#include <cstdint>

namespace hexconv {

enum class Command { none, encode, decode, dump, undump, byte, help, version };

struct Options {
  Command command = Command::none;
  bool spaces = false;
  bool lower = false;
  bool ignoreGarbage = false;
  std::uint64_t wrap = 0;  // characters per line, 0 for a single line
  // dump: xxd's layout, or with `canonical` that of hexdump -C
  std::uint64_t cols = 16;            // bytes a line, 1 to 256
  std::uint64_t group = 2;            // bytes a group, 0 for one group a line
  bool upper = false;                 // uppercase digits
  bool canonical = false;             // hexdump -C
  std::uint64_t seek = 0;             // input bytes skipped
  std::uint64_t length = UINT64_MAX;  // input bytes dumped at most
  const char* file = nullptr;         // null for standard input ("-" on the command line)
  const char* byteText = nullptr;
};

// Fills `options` from the arguments and returns 0, or reports the fault with a hint at
// --help on standard error and returns the usage error status.
int parseOptions(int argc, char** argv, Options& options);

}  // namespace hexconv

#endif  // HEXCONV_OPTIONS_H
