// SPDX-License-Identifier: MIT
// What hexconv prints besides its output: the usage, the version and one-line error messages
// on standard error in the form "hexconv: what: why".
#ifndef HEXCONV_MESSAGES_H
#define HEXCONV_MESSAGES_H

#include <cstdint>
#include <cstdio>

namespace hexconv {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;     // bad data or an I/O error
constexpr int kUsageError = 2;  // a command line that cannot be run

void printUsage();
void printVersion();

// "hexconv: <message>" and a line that points to --help on standard error; returns
// kUsageError.
int usageError(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// "hexconv: <message>" on standard error, nothing else.
void complain(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// "hexconv: cannot <action> <name>: <the system's reason for error>", where a name of null
// stands for standard input or output.
void reportSystemError(const char* action, const char* name, const char* standardName, int error);

// "hexconv: <input>: offset N: ...", where an input of null stands for standard input.
void reportBadDigit(const char* input, std::uint64_t offset, unsigned char value);
void reportUnpairedDigit(const char* input, std::uint64_t offset);

// "hexconv: <input>: line N: <message>", where an input of null stands for standard input.
void reportBadLine(const char* input, std::uint64_t line, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

}  // namespace hexconv

#endif  // HEXCONV_MESSAGES_H
