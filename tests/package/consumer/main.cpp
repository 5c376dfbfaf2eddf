// SPDX-License-Identifier: MIT
// Prints the hex text of "hello" and reads it back: 68656C6C6F and "hello". Reaches the headers
// by both spellings, and holds to C++11 when built so. Its own <version.h> (config/) comes after
// byteconv's folders on the include path; built with CONSUMER_EXPECTED_VERSION, it checks
// byteconv's version macros against it.
#include <CUtilHexStr.h>
#include <byteconv/CUtilByte.h>
#include <byteconv/CUtilHexWcStr.h>
#include <byteconv/byteconv_version.h>
#include <version.h>

#include <cstdio>
#include <cstring>

#define BYTECONV_CONSUMER_TEXT(x) #x
#define BYTECONV_CONSUMER_STRING(x) BYTECONV_CONSUMER_TEXT(x)
#ifndef APP_VERSION
#error "<version.h> is not the consumer's own"
#endif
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
#ifdef CONSUMER_EXPECTED_VERSION
  if (std::strcmp(BYTECONV_VERSION_STRING, CONSUMER_EXPECTED_VERSION) != 0) return 1;
#endif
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
