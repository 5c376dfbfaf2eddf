// SPDX-License-Identifier: MIT
// The C++ classes: "hello" to hex text and back, one byte to binary text, and the same bytes as
// spaced wide text. Prints "68656C6C6F hello 01101000 68 65 6C 6C 6F".
#include <CUtilByte.h>
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>

#include <cstdio>
#include <cstring>

int main() {
  const unsigned char word[] = {'h', 'e', 'l', 'l', 'o'};
  char text[2 * 5 + 1];  // two digits a byte, and the terminator
  int digits = CUtilHexStr::fromByteArray(word, 5, text, 10);

  unsigned char back[5];
  int bytes = CUtilHexStr::toByteArray(text, back, 5);
  char bits[9];
  bool ok = CUtilByte::toBinStr(back[0], bits);

  char16_t wide[3 * 5];  // u"" texts and char16_t buffers go to the wide members as they are
  int wideDigits = CUtilHexWcStr::fromByteArrayWithWS(word, 5, wide, 10);
  char spaced[3 * 5];
  for (int i = 0; i < 3 * 5; ++i)
    spaced[i] = static_cast<char>(wide[i]);  // ASCII digits only

  std::printf("%s %.5s %s %s\n", text, reinterpret_cast<const char*>(back), bits, spaced);
  return digits == 10 && bytes == 5 && std::memcmp(back, word, 5) == 0 && ok && wideDigits == 10
             ? 0
             : 1;
}
