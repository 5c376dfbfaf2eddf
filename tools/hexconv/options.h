// SPDX-License-Identifier: MIT
// The command line of hexconv:
//   hexconv encode [--spaces] [--lower] [--wrap N] [FILE]
//   hexconv decode [FILE]
//   hexconv byte N
//   hexconv --help | -h
//   hexconv --version
#ifndef HEXCONV_OPTIONS_H
#define HEXCONV_OPTIONS_H

#include <cstdint>

namespace hexconv {

enum class Command { encode, decode, byte, help, version };

struct Options {
  Command command = Command::help;
  bool spaces = false;
  bool lower = false;
  std::uint64_t wrap = 0;      // characters per line, 0 for a single line
  const char* file = nullptr;  // null for standard input ("-" on the command line)
  const char* byteText = nullptr;
};

// Fills `options` from the arguments and returns 0, or reports the fault with the usage on
// standard error and returns the usage error status.
int parseOptions(int argc, char** argv, Options& options);

}  // namespace hexconv

#endif  // HEXCONV_OPTIONS_H
