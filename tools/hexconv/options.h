// SPDX-License-Identifier: MIT
// The command line of hexconv:
//   hexconv encode [-s|--spaces] [-l|--lower] [-w N|--wrap=N] [FILE]
//   hexconv decode [-i|--ignore-garbage] [FILE]
//   hexconv byte N
//   hexconv -h|--help
//   hexconv --version
// Options are GNU style: short ones combine ("-lw60"), a long one may be shortened while it
// stays unambiguous, options may follow operands, and "--" ends them.
#ifndef HEXCONV_OPTIONS_H
#define HEXCONV_OPTIONS_H

#include <cstdint>

namespace hexconv {

enum class Command { none, encode, decode, byte, help, version };

struct Options {
  Command command = Command::none;
  bool spaces = false;
  bool lower = false;
  bool ignoreGarbage = false;
  std::uint64_t wrap = 0;      // characters per line, 0 for a single line
  const char* file = nullptr;  // null for standard input ("-" on the command line)
  const char* byteText = nullptr;
};

// Fills `options` from the arguments and returns 0, or reports the fault with a hint at
// --help on standard error and returns the usage error status.
int parseOptions(int argc, char** argv, Options& options);

}  // namespace hexconv

#endif  // HEXCONV_OPTIONS_H
