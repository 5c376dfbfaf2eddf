// SPDX-License-Identifier: MIT
#include "options.h"

#include <cstring>

#include "messages.h"

namespace hexconv {

namespace {

constexpr unsigned bit(Command command) {
  return 1u << static_cast<unsigned>(command);
}

enum class Id {
  spaces,
  lower,
  wrap,
  ignoreGarbage,
  cols,
  group,
  upper,
  canonical,
  seek,
  length,
  help,
  version
};

struct OptionSpec {
  Id id;
  char shortName;  // 0 when there is none
  const char* longName;
  bool takesValue;
  unsigned commands;  // bit() of each command it applies to; 0 for help and version
};

constexpr OptionSpec kOptions[] = {
    {Id::spaces, 's', "spaces", false, bit(Command::encode)},
    {Id::lower, 'l', "lower", false, bit(Command::encode)},
    {Id::wrap, 'w', "wrap", true, bit(Command::encode)},
    {Id::ignoreGarbage, 'i', "ignore-garbage", false, bit(Command::decode)},
    {Id::cols, 'c', "cols", true, bit(Command::dump)},
    {Id::group, 'g', "group", true, bit(Command::dump)},
    {Id::upper, 'u', "upper", false, bit(Command::dump)},
    {Id::canonical, 'C', "canonical", false, bit(Command::dump)},
    {Id::seek, 's', "seek", true, bit(Command::dump)},
    {Id::length, 'l', "length", true, bit(Command::dump)},
    {Id::help, 'h', "help", false, 0},
    {Id::version, 0, "version", false, 0},
};
constexpr std::size_t kOptionCount = sizeof kOptions / sizeof kOptions[0];

constexpr bool listedInIdOrder() {
  for (std::size_t at = 0; at < kOptionCount; ++at) {
    if (static_cast<std::size_t>(kOptions[at].id) != at) return false;
  }
  return true;
}
static_assert(listedInIdOrder(), "an option's Id is its index in kOptions");

bool is(const char* argument, const char* name) {
  return std::strcmp(argument, name) == 0;
}

bool parseCommand(const char* name, Command& command) {
  if (is(name, "encode")) {
    command = Command::encode;
  } else if (is(name, "decode")) {
    command = Command::decode;
  } else if (is(name, "dump")) {
    command = Command::dump;
  } else if (is(name, "undump")) {
    command = Command::undump;
  } else if (is(name, "byte")) {
    command = Command::byte;
  } else {
    return false;
  }
  return true;
}

const char* commandName(Command command) {
  switch (command) {
    case Command::encode:
      return "encode";
    case Command::decode:
      return "decode";
    case Command::dump:
      return "dump";
    case Command::undump:
      return "undump";
    default:
      return "byte";
  }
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

// A number as xxd reads one: decimal, hex after 0x, octal after a leading 0; no sign, and
// nothing after it.
bool parseXxdNumber(const char* text, std::uint64_t& value) {
  unsigned base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  } else if (text[0] == '0' && text[1] != 0) {
    base = 8;
    ++text;
  }
  value = 0;
  if (*text == 0) return false;
  for (; *text != 0; ++text) {
    const char c = *text;
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    if (digit >= base || value > (UINT64_MAX - digit) / base) return false;
    value = value * base + digit;
  }
  return true;
}

// The option of a short letter under `command`: one letter may stand for an option of encode
// and another of dump. Under a command that has neither, the first, to be named as not applying.
const OptionSpec* findShort(char name, Command command) {
  const OptionSpec* first = nullptr;
  for (const OptionSpec& option : kOptions) {
    if (option.shortName != name) continue;
    if (option.commands == 0 || (option.commands & bit(command)) != 0) return &option;
    if (first == nullptr) first = &option;
  }
  return first;
}

// The command named by the first argument that is a command's name, before any "--": short
// letters are read by it, also where they come before it.
Command commandAmong(char** next, char** end) {
  for (; next != end && !is(*next, "--"); ++next) {
    Command command;
    if (parseCommand(*next, command)) return command;
  }
  return Command::none;
}

// The option whose long name is `name` (the first `length` characters), or the only one it
// begins; null with `ambiguous` set when it begins several.
const OptionSpec* findLong(const char* name, std::size_t length, bool& ambiguous) {
  const OptionSpec* found = nullptr;
  std::size_t matches = 0;
  for (const OptionSpec& option : kOptions) {
    if (std::strncmp(option.longName, name, length) != 0) continue;
    if (option.longName[length] == 0) return &option;
    found = &option;
    ++matches;
  }
  ambiguous = matches > 1;
  return matches == 1 ? found : nullptr;
}

class Parser {
 public:
  Parser(int argc, char** argv, Options& options)
      : next_(argv + 1),
        end_(argv + argc),
        options_(options),
        command_(commandAmong(next_, end_)) {}

  int run() {
    bool optionsEnded = false;
    while (next_ != end_ && !done_) {
      const char* argument = *next_++;
      int status;
      if (optionsEnded || !looksLikeOption(argument)) {
        status = takeOperand(argument);
      } else if (is(argument, "--")) {
        optionsEnded = true;
        status = 0;
      } else if (argument[1] == '-') {
        status = parseLong(argument + 2);
      } else {
        status = parseShortCluster(argument + 1);
      }
      if (status != 0) return status;
    }
    return done_ ? 0 : finish();
  }

 private:
  // byte's value is taken as it is even when it looks like an option ("-1"), to be named in
  // its own message.
  bool looksLikeOption(const char* argument) const {
    if (argument[0] != '-' || argument[1] == 0) return false;
    return options_.command != Command::byte || argument[1] < '0' || argument[1] > '9';
  }

  // "name" or "name=value", after "--".
  int parseLong(const char* body) {
    const char* equals = std::strchr(body, '=');
    const std::size_t length = equals ? static_cast<std::size_t>(equals - body) : std::strlen(body);
    bool ambiguous = false;
    const OptionSpec* option = findLong(body, length, ambiguous);
    if (option == nullptr) {
      return usageError("%s option '--%.*s'", ambiguous ? "ambiguous" : "unknown",
                        static_cast<int>(length), body);
    }
    if (!option->takesValue) {
      if (equals) return usageError("option '--%s' takes no value", option->longName);
      apply(*option, false);
      return 0;
    }
    if (equals) return apply(*option, equals + 1, false);
    if (next_ == end_) return usageError("option '--%s' needs a value", option->longName);
    return apply(*option, *next_++, false);
  }

  // One or more short options after "-"; the first that takes a value takes the rest of the
  // argument, or the next argument when nothing is left.
  int parseShortCluster(const char* cluster) {
    for (; *cluster != 0 && !done_; ++cluster) {
      const OptionSpec* option = findShort(*cluster, command_);
      if (option == nullptr) return usageError("unknown option '-%c'", *cluster);
      if (!option->takesValue) {
        apply(*option, true);
        continue;
      }
      if (cluster[1] != 0) return apply(*option, cluster + 1, true);
      if (next_ == end_) return usageError("option '-%c' needs a value", option->shortName);
      return apply(*option, *next_++, true);
    }
    return 0;
  }

  // An option without a value.
  void apply(const OptionSpec& option, bool asShort) {
    note(option, asShort);
    switch (option.id) {
      case Id::spaces:
        options_.spaces = true;
        break;
      case Id::lower:
        options_.lower = true;
        break;
      case Id::ignoreGarbage:
        options_.ignoreGarbage = true;
        break;
      case Id::upper:
        options_.upper = true;
        break;
      case Id::canonical:
        options_.canonical = true;
        break;
      case Id::help:
      case Id::version:
        options_.command = option.id == Id::help ? Command::help : Command::version;
        done_ = true;
        break;
      default:
        break;
    }
  }

  // An option with its value.
  int apply(const OptionSpec& option, const char* value, bool asShort) {
    note(option, asShort);
    switch (option.id) {
      case Id::wrap:
        if (parseCount(value, options_.wrap)) return 0;
        return usageError(
            "--wrap: '%s' is not a line width (a number of characters, 0 for one line)", value);
      case Id::cols:
        if (parseXxdNumber(value, options_.cols) && options_.cols >= 1 && options_.cols <= 256) {
          return 0;
        }
        return usageError("--cols: '%s' is not a number of bytes a line from 1 to 256", value);
      case Id::group:
        if (parseXxdNumber(value, options_.group)) return 0;
        return usageError("--group: '%s' is not a number of bytes a group (0 for none)", value);
      case Id::seek:
        if (parseXxdNumber(value, options_.seek)) return 0;
        return usageError("--seek: '%s' is not a number of bytes to skip", value);
      default:
        if (parseXxdNumber(value, options_.length)) return 0;
        return usageError("--length: '%s' is not a number of bytes to dump", value);
    }
  }

  void note(const OptionSpec& option, bool asShort) {
    Spelling& given = given_[&option - kOptions];
    if (given == Spelling::none) given = asShort ? Spelling::asShort : Spelling::asLong;
  }

  // The first operand names the command, the second its file or value.
  int takeOperand(const char* argument) {
    if (options_.command == Command::none) {
      if (parseCommand(argument, options_.command)) return 0;
      return usageError("unknown command '%s'", argument);
    }
    if (operand_ != nullptr) return usageError("extra operand '%s'", argument);
    operand_ = argument;
    return 0;
  }

  int finish() {
    if (options_.command == Command::none) return usageError("missing command");
    if (const int status = checkOptionsApply()) return status;
    if (const int status = checkCanonicalAlone()) return status;
    if (options_.command == Command::byte) {
      if (operand_ == nullptr) return usageError("byte needs a value");
      options_.byteText = operand_;
    } else if (operand_ != nullptr && !is(operand_, "-")) {
      options_.file = operand_;
    }
    return 0;
  }

  // Options may come before the command, so they are matched with it at the end.
  int checkOptionsApply() const {
    const unsigned command = bit(options_.command);
    for (std::size_t at = 0; at < kOptionCount; ++at) {
      const OptionSpec& option = kOptions[at];
      if (given_[at] == Spelling::none || option.commands == 0 ||
          (option.commands & command) != 0) {
        continue;
      }
      if (given_[at] == Spelling::asShort) {
        return usageError("%s has no option '-%c'", commandName(options_.command),
                          option.shortName);
      }
      return usageError("%s has no option '--%s'", commandName(options_.command), option.longName);
    }
    return 0;
  }

  // hexdump -C has one layout: no columns, groups or uppercase to choose.
  int checkCanonicalAlone() const {
    if (!options_.canonical) return 0;
    static constexpr Id kLayoutOptions[] = {Id::cols, Id::group, Id::upper};
    for (const Id id : kLayoutOptions) {
      const std::size_t at = static_cast<std::size_t>(id);
      if (given_[at] == Spelling::none) continue;
      if (given_[at] == Spelling::asShort) {
        return usageError("dump --canonical has no option '-%c'", kOptions[at].shortName);
      }
      return usageError("dump --canonical has no option '--%s'", kOptions[at].longName);
    }
    return 0;
  }

  char** next_;
  char** end_;
  Options& options_;
  const Command command_;  // by which short letters are read
  const char* operand_ = nullptr;
  bool done_ = false;  // --help or --version: the rest is not read
  // How each option was first given, to be named so when it does not apply.
  enum class Spelling : unsigned char { none, asShort, asLong };
  Spelling given_[kOptionCount] = {};
};

}  // namespace

int parseOptions(int argc, char** argv, Options& options) {
  return Parser(argc, argv, options).run();
}

}  // namespace hexconv
