// SPDX-License-Identifier: MIT
// Prints the hex text of "hello" and reads it back: 68656C6C6F and "hello". Reaches the headers
// by both spellings, and holds to C++11 when built so.
#include <CUtilHexStr.h>
#include <byteconv/CUtilByte.h>
#include <byteconv/CUtilHexWcStr.h>
#include <byteconv/version.h>

#include <cstdio>
#include <cstring>

#define BYTECONV_CONSUMER_TEXT(x) #x
#define BYTECONV_CONSUMER_STRING(x) BYTECONV_CONSUMER_TEXT(x)
static_assert(BYTECONV_VERSION_MAJOR >= 1 && BYTECONV_VERSION == BYTECONV_VERSION_MAJOR * 10000 +
                                                                     BYTECONV_VERSION_MINOR * 100 +
                                                                     BYTECONV_VERSION_PATCH,
              "the version macros agree");

int main() {
  const char word[] = "hello";
  const char version[] =
      BYTECONV_CONSUMER_STRING(BYTECONV_VERSION_MAJOR) "." BYTECONV_CONSUMER_STRING(
          BYTECONV_VERSION_MINOR) "." BYTECONV_CONSUMER_STRING(BYTECONV_VERSION_PATCH);
  if (std::strcmp(version, BYTECONV_VERSION_STRING) != 0) return 1;
  char text[11];
  unsigned char back[6] = {};
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(word);
  if (CUtilHexStr::fromByteArray(bytes, 5, text, 10) != 10) return 1;
  if (CUtilHexStr::toByteArray(text, back, 5) != 5 || std::memcmp(back, word, 5) != 0) return 1;
  unsigned char first = 0;
  if (!CUtilByte::fromHexStr("68", first) || first != 'h') return 1;
  if (!CUtilHexWcStr::isHexWcStr(u"68")) return 1;
  std::printf("%s\n", text);
  return 0;
}
