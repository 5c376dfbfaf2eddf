// SPDX-License-Identifier: MIT
// Calls one member, or memcpy/strlen of the same text, a given number of times on an input of a
// given size, for bench/instructions to count the instructions per call under callgrind:
//   byteconv_calls MEMBER SIZE CALLS
// MEMBER is encode, encode-wide, encode-spaced, encode-spaced-wide, decode, decode-wide, validate,
// validate-wide, memcpy (of the 2n-byte text), strlen (of it) or none (the loop alone).
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string member = argv[1];
  const int size = std::atoi(argv[2]);
  const int calls = std::atoi(argv[3]);
  std::vector<unsigned char> bytes(size), out(size + 1);
  for (int i = 0; i < size; ++i)
    bytes[i] = static_cast<unsigned char>(i * 37 + 11);
  std::vector<char> text(3 * size + 1), textOut(3 * size + 1), copy(2 * size + 1);
  std::vector<unsigned short> wide(3 * size + 1), wideOut(3 * size + 1);
  CUtilHexStr::fromByteArray(bytes.data(), size, text.data(), 2 * size);
  CUtilHexWcStr::fromByteArray(bytes.data(), size, wide.data(), 2 * size);

  volatile long sink = 0;
  auto repeat = [&](auto call) {
    for (int i = 0; i < calls; ++i)
      sink = sink + call();
  };
  const int capacity = 2 * size;
  if (member == "encode")
    repeat(
        [&] { return CUtilHexStr::fromByteArray(bytes.data(), size, textOut.data(), capacity); });
  if (member == "encode-wide")
    repeat(
        [&] { return CUtilHexWcStr::fromByteArray(bytes.data(), size, wideOut.data(), capacity); });
  if (member == "encode-spaced") {
    repeat([&] {
      return CUtilHexStr::fromByteArrayWithWS(bytes.data(), size, textOut.data(), capacity);
    });
  }
  if (member == "encode-spaced-wide") {
    repeat([&] {
      return CUtilHexWcStr::fromByteArrayWithWS(bytes.data(), size, wideOut.data(), capacity);
    });
  }
  if (member == "decode")
    repeat([&] { return CUtilHexStr::toByteArray(text.data(), out.data(), size); });
  if (member == "decode-wide")
    repeat([&] { return CUtilHexWcStr::toByteArray(wide.data(), out.data(), size); });
  if (member == "validate") repeat([&] { return CUtilHexStr::isHexStr(text.data()); });
  if (member == "validate-wide") repeat([&] { return CUtilHexWcStr::isHexWcStr(wide.data()); });
  if (member == "memcpy") {
    repeat([&] {
      std::memcpy(copy.data(), text.data(), 2 * static_cast<std::size_t>(size));
      __asm__ volatile("" ::: "memory");
      return 0;
    });
  }
  if (member == "strlen") {
    repeat([&] {
      const char* start = text.data();
      __asm__ volatile("" : "+r"(start));
      return static_cast<int>(std::strlen(start));
    });
  }
  if (member == "none") repeat([&] { return 0; });
  return 0;
}
