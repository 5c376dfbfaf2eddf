// SPDX-License-Identifier: MIT
// Prints the hex text of "hello" and reads it back: 68656C6C6F and "hello".
#include <CUtilHexStr.h>

#include <cstdio>
#include <cstring>

int main() {
  const char word[] = "hello";
  char text[11];
  unsigned char back[6] = {};
  const auto* bytes = reinterpret_cast<const unsigned char*>(word);
  if (CUtilHexStr::fromByteArray(bytes, 5, text, 10) != 10) return 1;
  if (CUtilHexStr::toByteArray(text, back, 5) != 5 || std::memcmp(back, word, 5) != 0) return 1;
  std::printf("%s\n", text);
  return 0;
}
