/* SPDX-License-Identifier: MIT */
/* The C interface: hex inside a larger buffer decoded where it lies, white space skipped, and
   encoded again in lowercase; then a bad digit, reported with its position. Prints "01abff"
   and "not a hex digit at 2". */
#include <byteconv.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  const char field[] = "{\"key\": \"01 ab\nFF\"}";
  unsigned char key[16];
  size_t stop;
  ptrdiff_t n = byteconv_hex_decode(key, sizeof key, field + 9, 8, BYTECONV_SKIP_SPACE, &stop);
  if (n < 0) {
    printf("%s at %zu\n", byteconv_strerror(n), stop);
    return 1;
  }
  char text[2 * sizeof key];
  ptrdiff_t units = byteconv_hex_encode(text, sizeof text, key, (size_t)n, BYTECONV_LOWER);
  printf("%.*s\n", (int)units, text);

  const char bad[] = "01zz";
  ptrdiff_t refused = byteconv_hex_decode(key, sizeof key, bad, strlen(bad), 0, &stop);
  printf("%s at %zu\n", byteconv_strerror(refused), stop);
  return units == 6 && memcmp(text, "01abff", 6) == 0 && refused == BYTECONV_ERR_DIGIT && stop == 2
             ? 0
             : 1;
}
