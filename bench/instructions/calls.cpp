// SPDX-License-Identifier: MIT
// Calls one member COUNT times on 16 KiB of bytes (or the 32 Ki digits of their text), after the
// same set-up whatever COUNT is, so the instructions of one call are the difference between two
// runs over the difference of their counts.
//   byteconv_calls OPERATION COUNT
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kBytes = 16 * 1024;

// Digits of either case, from a fixed linear congruential sequence.
template <class Unit>
std::vector<Unit> hexText() {
  static const char digits[] = "0123456789abcdefABCDEF";
  std::vector<Unit> text(2 * kBytes + 1, 0);
  unsigned state = 1;
  for (int i = 0; i < 2 * kBytes; ++i) {
    state = state * 1103515245u + 12345u;
    text[i] = static_cast<Unit>(digits[(state >> 16) % 22]);
  }
  return text;
}

struct Buffers {
  std::vector<unsigned char> bytes = std::vector<unsigned char>(kBytes, 0xA7);
  std::vector<char> narrow = hexText<char>();
  std::vector<unsigned short> wide = hexText<unsigned short>();
  std::vector<char> narrowOut = std::vector<char>(3 * kBytes);
  std::vector<unsigned short> wideOut = std::vector<unsigned short>(3 * kBytes);
};

struct Operation {
  const char* name;
  int (*call)(Buffers&);  // one call of the member; its result, so that the caller keeps it
};

const Operation kOperations[] = {
    {"encode",
     [](Buffers& b) {
       return CUtilHexStr::fromByteArray(b.bytes.data(), kBytes, b.narrowOut.data(), 2 * kBytes);
     }},
    {"encode-wide",
     [](Buffers& b) {
       return CUtilHexWcStr::fromByteArray(b.bytes.data(), kBytes, b.wideOut.data(), 2 * kBytes);
     }},
    {"encode-spaced",
     [](Buffers& b) {
       return CUtilHexStr::fromByteArrayWithWS(b.bytes.data(), kBytes, b.narrowOut.data(),
                                               2 * kBytes);
     }},
    {"encode-spaced-wide",
     [](Buffers& b) {
       return CUtilHexWcStr::fromByteArrayWithWS(b.bytes.data(), kBytes, b.wideOut.data(),
                                                 2 * kBytes);
     }},
    {"decode",
     [](Buffers& b) { return CUtilHexStr::toByteArray(b.narrow.data(), b.bytes.data(), kBytes); }},
    {"decode-wide",
     [](Buffers& b) { return CUtilHexWcStr::toByteArray(b.wide.data(), b.bytes.data(), kBytes); }},
    {"validate",
     [](Buffers& b) { return static_cast<int>(CUtilHexStr::isHexStr(b.narrow.data())); }},
    {"validate-wide",
     [](Buffers& b) { return static_cast<int>(CUtilHexWcStr::isHexWcStr(b.wide.data())); }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: byteconv_calls OPERATION COUNT\n");
    return 2;
  }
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
