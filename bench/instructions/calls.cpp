// SPDX-License-Identifier: MIT
// Calls one member COUNT times on BYTES bytes (16 KiB by default) or the 2 * BYTES digits of their
// text, after the same set-up whatever COUNT is, so the instructions of one call are the
// difference between two runs over the difference of their counts. The references memcpy (of the
// 2 * BYTES digits), strlen (of them) and none (the loop alone) run the same way. The C
// interface's white-space-skipping decode takes the digits as they are, spaced ("AB CD ...") and
// in lines of 60 digits.
//   byteconv_calls OPERATION COUNT [BYTES]
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>
#include <byteconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int inputBytes = 16 * 1024;  // set once, from the command line, before any Buffers exist

// Digits of either case, from a fixed linear congruential sequence.
template <class Unit>
std::vector<Unit> hexText() {
  static const char digits[] = "0123456789abcdefABCDEF";
  std::vector<Unit> text(2 * inputBytes + 1, 0);
  unsigned state = 1;
  for (int i = 0; i < 2 * inputBytes; ++i) {
    state = state * 1103515245u + 12345u;
    text[i] = static_cast<Unit>(digits[(state >> 16) % 22]);
  }
  return text;
}

// The digits of `text` (its terminator dropped) with `separator` after each `run` of them but the
// last.
template <class Unit>
std::vector<Unit> separated(const std::vector<Unit>& text, std::size_t run, char separator) {
  std::vector<Unit> result;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (at != 0 && at % run == 0) result.push_back(static_cast<Unit>(separator));
    result.push_back(text[at]);
  }
  return result;
}

template <class Unit>
int decodeSkippingSpace(const std::vector<Unit>& text, std::size_t length,
                        std::vector<unsigned char>& bytes) {
  if constexpr (sizeof(Unit) == 1) {
    return static_cast<int>(byteconv_hex_decode(bytes.data(), bytes.size(), text.data(), length,
                                                BYTECONV_SKIP_SPACE, nullptr));
  } else {
    return static_cast<int>(byteconv_hex_decode16(bytes.data(), bytes.size(), text.data(), length,
                                                  BYTECONV_SKIP_SPACE, nullptr));
  }
}

struct Buffers {
  std::vector<unsigned char> bytes = std::vector<unsigned char>(inputBytes, 0xA7);
  std::vector<char> narrow = hexText<char>();
  std::vector<unsigned short> wide = hexText<unsigned short>();
  std::vector<char> narrowOut = std::vector<char>(3 * inputBytes);
  std::vector<unsigned short> wideOut = std::vector<unsigned short>(3 * inputBytes);
  std::vector<char> narrowSpaced = separated(narrow, 2, ' ');
  std::vector<unsigned short> wideSpaced = separated(wide, 2, ' ');
  std::vector<char> narrowLines = separated(narrow, 60, '\n');
  std::vector<unsigned short> wideLines = separated(wide, 60, '\n');
};

struct Operation {
  const char* name;
  int (*call)(Buffers&);  // one call of the member; its result, so that the caller keeps it
};

const Operation kOperations[] = {
    {"encode",
     [](Buffers& b) {
       return CUtilHexStr::fromByteArray(b.bytes.data(), inputBytes, b.narrowOut.data(),
                                         2 * inputBytes);
     }},
    {"encode-wide",
     [](Buffers& b) {
       return CUtilHexWcStr::fromByteArray(b.bytes.data(), inputBytes, b.wideOut.data(),
                                           2 * inputBytes);
     }},
    {"encode-spaced",
     [](Buffers& b) {
       return CUtilHexStr::fromByteArrayWithWS(b.bytes.data(), inputBytes, b.narrowOut.data(),
                                               2 * inputBytes);
     }},
    {"encode-spaced-wide",
     [](Buffers& b) {
       return CUtilHexWcStr::fromByteArrayWithWS(b.bytes.data(), inputBytes, b.wideOut.data(),
                                                 2 * inputBytes);
     }},
    {"decode",
     [](Buffers& b) {
       return CUtilHexStr::toByteArray(b.narrow.data(), b.bytes.data(), inputBytes);
     }},
    {"decode-wide",
     [](Buffers& b) {
       return CUtilHexWcStr::toByteArray(b.wide.data(), b.bytes.data(), inputBytes);
     }},
    {"validate",
     [](Buffers& b) { return static_cast<int>(CUtilHexStr::isHexStr(b.narrow.data())); }},
    {"validate-wide",
     [](Buffers& b) { return static_cast<int>(CUtilHexWcStr::isHexWcStr(b.wide.data())); }},
    {"encode-lower",
     [](Buffers& b) {
       return static_cast<int>(byteconv_hex_encode(b.narrowOut.data(), b.narrowOut.size(),
                                                   b.bytes.data(), b.bytes.size(), BYTECONV_LOWER));
     }},
    {"encode-lower-wide",
     [](Buffers& b) {
       return static_cast<int>(byteconv_hex_encode16(
           b.wideOut.data(), b.wideOut.size(), b.bytes.data(), b.bytes.size(), BYTECONV_LOWER));
     }},
    {"decode-skip",
     [](Buffers& b) { return decodeSkippingSpace(b.narrow, b.narrow.size() - 1, b.bytes); }},
    {"decode-skip-wide",
     [](Buffers& b) { return decodeSkippingSpace(b.wide, b.wide.size() - 1, b.bytes); }},
    {"decode-skip-spaced",
     [](Buffers& b) {
       return decodeSkippingSpace(b.narrowSpaced, b.narrowSpaced.size(), b.bytes);
     }},
    {"decode-skip-spaced-wide",
     [](Buffers& b) { return decodeSkippingSpace(b.wideSpaced, b.wideSpaced.size(), b.bytes); }},
    {"decode-skip-lines",
     [](Buffers& b) { return decodeSkippingSpace(b.narrowLines, b.narrowLines.size(), b.bytes); }},
    {"decode-skip-lines-wide",
     [](Buffers& b) { return decodeSkippingSpace(b.wideLines, b.wideLines.size(), b.bytes); }},
    {"memcpy",
     [](Buffers& b) {
       std::memcpy(b.narrowOut.data(), b.narrow.data(), 2 * static_cast<std::size_t>(inputBytes));
       return static_cast<int>(b.narrowOut[0]);
     }},
    {"strlen", [](Buffers& b) { return static_cast<int>(std::strlen(b.narrow.data())); }},
    {"none", [](Buffers&) { return 1; }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: byteconv_calls OPERATION COUNT [BYTES]\n");
    return 2;
  }
  if (argc == 4) inputBytes = std::atoi(argv[3]);
  for (const Operation& operation : kOperations) {
    if (std::strcmp(operation.name, argv[1]) != 0) continue;
    Buffers buffers;
    const int count = std::atoi(argv[2]);
    int results = 0;
    for (int i = 0; i < count; ++i)
      results += operation.call(buffers);
    return results > 0 ? 0 : 1;
  }
  std::fprintf(stderr, "byteconv_calls: unknown operation '%s'\n", argv[1]);
  return 2;
}
