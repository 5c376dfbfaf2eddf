/* SPDX-License-Identifier: MIT */
/* byteconv's C interface: hex text of byte arrays and back, for C and for every language that
   reaches a library through the C ABI. Plain C99, also valid C++; no class header is needed.

   Sizes count units (chars, 16-bit units or bytes), never bytes of memory. Texts are
   length-delimited: no terminator is read or written, and nothing after `length` is read. A
   null pointer is allowed where its size is 0. Results are counts, or one of the negative
   BYTECONV_ERR_* codes; a call that fails writes nothing. No function allocates, throws or keeps
   state, and each runs in time linear in its input. */
#ifndef BYTECONV_H
#define BYTECONV_H

#include <stddef.h>
#include <stdint.h>

#include "byteconv_export.h"
#include "byteconv_version.h"

/* clang-format off */
#if defined(_WIN32) && !defined(__CYGWIN__)
#define BYTECONV_CALL __cdecl
#else
#define BYTECONV_CALL
#endif

#define BYTECONV_LOWER      1u  /* encode: digits a-f instead of A-F */
#define BYTECONV_SPACED     2u  /* encode: one space (0x20) between pairs, none after the last */
#define BYTECONV_SKIP_SPACE 4u  /* decode, check: skip ASCII white space (space, \t \n \v \f \r) anywhere */
#define BYTECONV_SKIP_NON_DIGITS 8u /* since 1.2; decode, check: skip every unit that is no hex digit */

#define BYTECONV_ERR_ARGUMENT (-1) /* a null pointer with a nonzero size, a flag this call does not take,
                                      a size whose result would not fit in ptrdiff_t */
#define BYTECONV_ERR_SPACE    (-2) /* the output does not hold the whole result */
#define BYTECONV_ERR_DIGIT    (-3) /* a unit that is not a hex digit (nor skipped white space) */
#define BYTECONV_ERR_ODD      (-4) /* an odd number of digits */

#ifdef __cplusplus
extern "C" {
#endif

/* Writes 2 * count digits, or 3 * count - 1 units with BYTECONV_SPACED (0 for count 0), and
   returns that number. Takes BYTECONV_LOWER and BYTECONV_SPACED. The output must not overlap
   the bytes. */
BYTECONV_API ptrdiff_t BYTECONV_CALL byteconv_hex_encode(char *text, size_t capacity, const unsigned char *bytes, size_t count, unsigned flags);
BYTECONV_API ptrdiff_t BYTECONV_CALL byteconv_hex_encode16(uint16_t *text, size_t capacity, const unsigned char *bytes, size_t count, unsigned flags);

/* Since 1.2. Writes the digits in groups of `group` bytes, one space (0x20) between groups and
   none after the last, as dumps lay them out: 2 * count + (count - 1) / group units, or 2 * count
   for a group of 0 or of count bytes or more (one group), 0 for count 0; returns that number.
   Group 1 writes what BYTECONV_SPACED does. Takes BYTECONV_LOWER. The output must not overlap
   the bytes. Groups read back through decode with BYTECONV_SKIP_SPACE. */
BYTECONV_API ptrdiff_t BYTECONV_CALL byteconv_hex_encode_groups(char *text, size_t capacity, const unsigned char *bytes, size_t count, size_t group, unsigned flags);
BYTECONV_API ptrdiff_t BYTECONV_CALL byteconv_hex_encode_groups16(uint16_t *text, size_t capacity, const unsigned char *bytes, size_t count, size_t group, unsigned flags);

/* Writes the bytes the text encodes and returns their number. Takes BYTECONV_SKIP_SPACE, with
   which white space may stand anywhere, also between the two digits of a pair, and
   BYTECONV_SKIP_NON_DIGITS, with which any unit that is no digit may (the digits then pair up
   across them, as basenc -d -i reads). The whole text is validated first: the first unit that is
   no digit gives BYTECONV_ERR_DIGIT, an odd digit count BYTECONV_ERR_ODD, and only then a
   `capacity` below the result BYTECONV_ERR_SPACE. `stop`, when
   not null, receives the index of the first unit not decoded: `length` on success, the
   offending unit, the unpaired digit, or 0 for the other errors. The bytes may be written into
   the text's own memory, or into memory that starts before it. */
BYTECONV_API ptrdiff_t BYTECONV_CALL byteconv_hex_decode(unsigned char *bytes, size_t capacity, const char *text, size_t length, unsigned flags, size_t *stop);
BYTECONV_API ptrdiff_t BYTECONV_CALL byteconv_hex_decode16(unsigned char *bytes, size_t capacity, const uint16_t *text, size_t length, unsigned flags, size_t *stop);

/* The result decode would give, writing nothing: sizes the output. */
BYTECONV_API ptrdiff_t BYTECONV_CALL byteconv_hex_check(const char *text, size_t length, unsigned flags, size_t *stop);
BYTECONV_API ptrdiff_t BYTECONV_CALL byteconv_hex_check16(const uint16_t *text, size_t length, unsigned flags, size_t *stop);

/* A short English message for a result: one for each error code, one for unknown codes. */
BYTECONV_API const char *BYTECONV_CALL byteconv_strerror(ptrdiff_t result);
/* The library's version, "major.minor.patch": BYTECONV_VERSION_STRING of the headers it was built
   with. */
BYTECONV_API const char *BYTECONV_CALL byteconv_version(void);

#ifdef __cplusplus
}
#endif
/* clang-format on */

#endif /* BYTECONV_H */
