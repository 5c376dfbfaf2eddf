// SPDX-License-Identifier: MIT
#include "options.h"

#include <cstring>

#include "messages.h"

namespace hexconv {

namespace {

bool is(const char* argument, const char* name) {
  return std::strcmp(argument, name) == 0;
}

// A decimal number without sign, as large as fits in 64 bits.
bool parseCount(const char* text, std::uint64_t& value) {
  value = 0;
  if (*text == 0) return false;
  for (; *text != 0; ++text) {
    if (*text < '0' || *text > '9') return false;
    const unsigned digit = static_cast<unsigned>(*text - '0');
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

// Every line holds at least one pair, so a width of 1 could not be kept.
int parseWrap(const char* text, Options& options) {
  if (!parseCount(text, options.wrap) || options.wrap == 1) {
    complain("--wrap: '%s' is not a line width (0, or 2 characters or more)", text);
    return kUsageError;
  }
  return 0;
}

class Arguments {
 public:
  Arguments(int argc, char** argv) : next_(argv + 1), end_(argv + argc) {}
  bool empty() const { return next_ == end_; }
  const char* take() { return *next_++; }

 private:
  char** next_;
  char** end_;
};

// The options of encode; returns 0, or the usage error status when `argument` is none of them.
int parseEncodeOption(const char* argument, Arguments& rest, Options& options) {
  if (is(argument, "--spaces")) {
    options.spaces = true;
  } else if (is(argument, "--lower")) {
    options.lower = true;
  } else if (is(argument, "--wrap")) {
    if (rest.empty()) return usageError("option '--wrap' needs a value");
    return parseWrap(rest.take(), options);
  } else if (std::strncmp(argument, "--wrap=", 7) == 0) {
    return parseWrap(argument + 7, options);
  } else {
    return usageError("unknown option '%s'", argument);
  }
  return 0;
}

int takeOperand(const char* argument, const char*& operand) {
  if (operand != nullptr) return usageError("extra operand '%s'", argument);
  operand = argument;
  return 0;
}

bool isOption(const char* argument) {
  return argument[0] == '-' && argument[1] != 0;
}

// The arguments after the command: options (for encode), "--" and at most one operand.
int parseCommandArguments(Arguments& rest, Options& options, const char*& operand) {
  bool optionsEnded = false;
  while (!rest.empty()) {
    const char* argument = rest.take();
    int status = 0;
    if (optionsEnded) {
      status = takeOperand(argument, operand);
    } else if (is(argument, "--")) {
      optionsEnded = true;
    } else if (is(argument, "--help") || is(argument, "-h")) {
      options.command = Command::help;
      return 0;
    } else if (!isOption(argument) || options.command == Command::byte) {
      // byte's value is named in its message even when it looks like an option ("-1").
      status = takeOperand(argument, operand);
    } else if (options.command == Command::encode) {
      status = parseEncodeOption(argument, rest, options);
    } else {
      status = usageError("unknown option '%s'", argument);
    }
    if (status != 0) return status;
  }
  return 0;
}

bool parseCommand(const char* name, Command& command) {
  if (is(name, "encode")) {
    command = Command::encode;
  } else if (is(name, "decode")) {
    command = Command::decode;
  } else if (is(name, "byte")) {
    command = Command::byte;
  } else if (is(name, "--help") || is(name, "-h")) {
    command = Command::help;
  } else if (is(name, "--version")) {
    command = Command::version;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int parseOptions(int argc, char** argv, Options& options) {
  Arguments rest(argc, argv);
  if (rest.empty()) return usageError("missing command");
  const char* name = rest.take();
  if (!parseCommand(name, options.command)) {
    return usageError(isOption(name) ? "unknown option '%s'" : "unknown command '%s'", name);
  }
  if (options.command == Command::help || options.command == Command::version) {
    return rest.empty() ? 0 : usageError("extra operand '%s'", rest.take());
  }
  const char* operand = nullptr;
  if (const int status = parseCommandArguments(rest, options, operand)) return status;
  if (options.command == Command::byte) {
    if (operand == nullptr) return usageError("byte needs a value");
    options.byteText = operand;
  } else if (operand != nullptr && !is(operand, "-")) {
    options.file = operand;
  }
  return 0;
}

}  // namespace hexconv
