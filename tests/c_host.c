/* SPDX-License-Identifier: MIT */
/* A C99 host of byteconv.h, built with -std=c99 -pedantic and linked as C programs link the
   library: every point of the C interface's contract, in both widths. Prints its checks and
   failures; the last line is "N checks, 0 failed" when all passed, and the exit status is 0. */
#include <byteconv.h>

#include <stdio.h>
#include <string.h>

/* Calls byteconv.h from plain C with fixed inputs and compares return values, stops and output
   with constants written out by hand. Four groups of checks run from main: encoding, grouped
   encoding, decoding and messages. Each expectation goes through check, which only counts and
   prints, so one failure does not hide the later ones. The two counters are the sole state the
   groups share, and main turns the failure count into the exit status once all groups have run. */
static int checks = 0;
static int failures = 0;

static void check(int passed, const char* what) {
  ++checks;
  if (!passed) {
    ++failures;
    printf("FAILED: %s\n", what);
  }
}

/* The units of a narrow text in 16-bit units. */
static size_t widen(const char* text, size_t length, uint16_t* wide) {
  /* The caller provides room for length units, since nothing here checks it. Going through
     unsigned char keeps a byte of 0x80 or more from being sign-extended into a unit such as
     0xFF80. */
  size_t i;
  for (i = 0; i < length; ++i)
    wide[i] = (unsigned char)text[i];
  return length;
}

static int untouched(const unsigned char* bytes, size_t size, unsigned char canary) {
  size_t i;
  for (i = 0; i < size; ++i) {
    if (bytes[i] != canary) return 0;
  }
  return 1;
}

static void checkEncode(void) {
  const unsigned char bytes[] = {0x01, 0xAB, 0xFF};
  char text[16];
  uint16_t wide[16];
  memset(text, '#', sizeof text);
  /* Three bytes make six digits. Comparing seven characters includes the '#' of the fill, so a
     terminator written at text[6] would fail. */
  check(byteconv_hex_encode(text, 6, bytes, 3, 0) == 6 && memcmp(text, "01ABFF#", 7) == 0,
        "encode writes 2n digits and no terminator");
  /* The text needs no new fill, because the call above wrote text[0] to text[5] only. Spaced
     output takes 3 * 3 - 1 = 8 units, so text[8] must still be '#'. */
  check(byteconv_hex_encode(text, 8, bytes, 3, BYTECONV_LOWER | BYTECONV_SPACED) == 8 &&
            memcmp(text, "01 ab ff#", 9) == 0,
        "encode spaced and lowercase writes 3n - 1 units");
  check(byteconv_hex_encode16(wide, 8, bytes, 3, BYTECONV_SPACED) == 8 && wide[2] == ' ' &&
            wide[3] == 'A' && wide[7] == 'F',
        "encode16 writes 16-bit units");
  /* The fill must be renewed, or text[0] would hold the '0' of the earlier result and say nothing
     about this call. Spaced, the three bytes need 8 units and get 7. */
  memset(text, '#', sizeof text);
  check(byteconv_hex_encode(text, 7, bytes, 3, BYTECONV_SPACED) == BYTECONV_ERR_SPACE &&
            text[0] == '#',
        "too small an output is ERR_SPACE and writes nothing");
  /* With PTRDIFF_MAX as the count the capacity of 8 is too small as well, so this also shows that
     the argument error wins over ERR_SPACE. The array holds three bytes, so the refusal has to
     come before any of them is read. */
  check(byteconv_hex_encode(text, 8, bytes, 3, BYTECONV_SKIP_SPACE) == BYTECONV_ERR_ARGUMENT &&
            byteconv_hex_encode(NULL, 8, bytes, 3, 0) == BYTECONV_ERR_ARGUMENT &&
            byteconv_hex_encode(text, 8, NULL, 3, 0) == BYTECONV_ERR_ARGUMENT &&
            byteconv_hex_encode(text, 8, bytes, (size_t)PTRDIFF_MAX, 0) == BYTECONV_ERR_ARGUMENT,
        "encode refuses a foreign flag, a null pointer with a size, a result beyond ptrdiff_t");
  check(byteconv_hex_encode(NULL, 0, NULL, 0, BYTECONV_SPACED) == 0 && text[0] == '#',
        "encode of nothing is 0");
}

static void checkGroups(void) {
  const unsigned char bytes[] = {0x01, 0xAB, 0xCD, 0xEF, 0x42};
  char text[16];
  uint16_t wide[16];
  memset(text, '#', sizeof text);
  /* Five bytes give 10 digits and the groups 2 + 2 + 1 need two separators, hence 12 units; the
     thirteenth character compared is the fill. */
  check(byteconv_hex_encode_groups(text, 12, bytes, 5, 2, BYTECONV_LOWER) == 12 &&
            memcmp(text, "01ab cdef 42#", 13) == 0,
        "groups of 2 bytes, the last one short");
  check(byteconv_hex_encode_groups16(wide, 10, bytes, 5, 0, 0) == 10 && wide[0] == '0' &&
            wide[9] == '2',
        "group 0 is one group");
  memset(text, '#', sizeof text);
  /* The first call is one unit short of 12. The second has room to spare, so only its flag can be
     the reason for the refusal. */
  check(byteconv_hex_encode_groups(text, 11, bytes, 5, 2, 0) == BYTECONV_ERR_SPACE &&
            byteconv_hex_encode_groups(text, 16, bytes, 5, 2, BYTECONV_SPACED) ==
                BYTECONV_ERR_ARGUMENT &&
            text[0] == '#',
        "groups refuse a short output and a foreign flag, writing nothing");
}

/* One decode call and its outcome. The length is separate from the text because a case may contain
   a NUL or stop before the literal ends. The stop is the length on success, the index of the
   offending unit for ERR_DIGIT, the index of the last digit for ERR_ODD, and 0 for ERR_ARGUMENT:
   "0a F \n" has its third and last digit at 3. */
struct DecodeCase {
  const char* text;
  size_t length;
  unsigned flags;
  ptrdiff_t result;
  size_t stop;
};

static const struct DecodeCase kDecodeCases[] = {
    {"", 0, 0, 0, 0},
    {"0aFF", 4, 0, 2, 4},
    {"0aFF", 2, 0, 1, 2}, /* nothing after the length is read */
    {"0aF", 3, 0, BYTECONV_ERR_ODD, 2},
    {"0a F", 4, 0, BYTECONV_ERR_DIGIT, 2},
    {"0a\0F", 4, 0, BYTECONV_ERR_DIGIT, 2},
    {" 0 a\t\n\v\f\rF F ", 13, BYTECONV_SKIP_SPACE, 2, 13},
    {"0a F \n", 6, BYTECONV_SKIP_SPACE, BYTECONV_ERR_ODD, 3},
    {"0a F zz", 7, BYTECONV_SKIP_SPACE, BYTECONV_ERR_DIGIT, 5},
    {"\n\n", 2, BYTECONV_SKIP_SPACE, 0, 2},
    {"0aFF", 4, BYTECONV_LOWER, BYTECONV_ERR_ARGUMENT, 0},
};

/* Runs one case through check and decode in both widths; the stop counts units, so the same
   expectation serves both. A new case must fit the local arrays: at most 16 units of text and 8
   decoded bytes. */
static void checkDecodeCase(const struct DecodeCase* c) {
  unsigned char bytes[8];
  uint16_t wide[16];
  size_t stop = 99;
  char what[96];
  sprintf(what, "decode of \"%.13s\" (%u units, flags %u)", c->text, (unsigned)c->length, c->flags);
  memset(bytes, 0xEE, sizeof bytes);
  check(byteconv_hex_check(c->text, c->length, c->flags, &stop) == c->result && stop == c->stop,
        what);
  /* Set back to a value that is no case's stop, so a call that fails to store one cannot pass on
     the previous call's. */
  stop = 99;
  check(
      byteconv_hex_decode(bytes, sizeof bytes, c->text, c->length, c->flags, &stop) == c->result &&
          stop == c->stop && (c->result > 0 || untouched(bytes, sizeof bytes, 0xEE)),
      what);
  widen(c->text, c->length, wide);
  stop = 99;
  check(byteconv_hex_decode16(bytes, sizeof bytes, wide, c->length, c->flags, &stop) == c->result &&
            stop == c->stop,
        what);
  stop = 99;
  check(byteconv_hex_check16(wide, c->length, c->flags, &stop) == c->result && stop == c->stop,
        what);
}

static void checkDecode(void) {
  size_t i, stop = 99;
  unsigned char bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  char text[] = "0a 1b\n2c";
  const uint16_t fullwidth[] = {'0', '1', 0xFF10, '0'};
  for (i = 0; i < sizeof kDecodeCases / sizeof kDecodeCases[0]; ++i)
    checkDecodeCase(&kDecodeCases[i]);
  /* The six digits need three bytes. All four canaries are looked at, so even the two bytes within
     the capacity must stay as they were. */
  check(byteconv_hex_decode(bytes, 2, "0a1b2c", 6, 0, &stop) == BYTECONV_ERR_SPACE && stop == 0 &&
            untouched(bytes, 4, 0xEE),
        "too small an output is ERR_SPACE, stop 0, nothing written");
  check(byteconv_hex_decode(bytes, 0, "0a1x", 4, 0, &stop) == BYTECONV_ERR_DIGIT && stop == 3 &&
            byteconv_hex_decode(bytes, 0, "0a1", 3, 0, &stop) == BYTECONV_ERR_ODD && stop == 2,
        "the text decides before the capacity");
  /* In the last call the 'x' is no digit either, yet the unknown flag decides. */
  check(byteconv_hex_decode(NULL, 1, "0a", 2, 0, &stop) == BYTECONV_ERR_ARGUMENT && stop == 0 &&
            byteconv_hex_check(NULL, 2, 0, &stop) == BYTECONV_ERR_ARGUMENT &&
            byteconv_hex_decode(bytes, 4, "0x", 2, 16, &stop) == BYTECONV_ERR_ARGUMENT,
        "ERR_ARGUMENT comes first");
  check(byteconv_hex_decode(NULL, 0, NULL, 0, 0, &stop) == 0 && stop == 0,
        "decode(NULL, 0, NULL, 0, 0, &stop) is 0");
  check(byteconv_hex_decode16(bytes, 4, fullwidth, 4, 0, NULL) == BYTECONV_ERR_DIGIT,
        "a wide unit whose low byte is a digit is no digit; stop may be null");
  /* The output overwrites text that is still being decoded. This works because byte k comes from
     digits at index 2k or later, so a write does not overtake the digits still to be read. */
  check(byteconv_hex_decode((unsigned char*)text, 3, text, 8, BYTECONV_SKIP_SPACE, &stop) == 3 &&
            stop == 8 && memcmp(text, "\x0a\x1b\x2c", 3) == 0,
        "decode into the text's own memory");
}

static void checkMessages(void) {
  const ptrdiff_t codes[] = {BYTECONV_ERR_ARGUMENT, BYTECONV_ERR_SPACE, BYTECONV_ERR_DIGIT,
                             BYTECONV_ERR_ODD, -5};
  /* Each pair is compared once, with j below i. The -5 stands for the codes the library does not
     define. */
  size_t i, j;
  int distinct = 1;
  for (i = 0; i < 5; ++i) {
    for (j = 0; j < i; ++j) {
      if (strcmp(byteconv_strerror(codes[i]), byteconv_strerror(codes[j])) == 0) distinct = 0;
    }
  }
  check(distinct, "a distinct message for each error code and for an unknown one");
  check(strcmp(byteconv_strerror(-5), byteconv_strerror(-1000)) == 0, "one unknown-code message");
  check(strcmp(byteconv_version(), BYTECONV_VERSION_STRING) == 0, "the version of the headers");
}

int main(void) {
  checkEncode();
  checkGroups();
  checkDecode();
  checkMessages();
  printf("%d checks, %d failed\n", checks, failures);
  /* The count itself would be a poor exit status: on POSIX systems only its low eight bits reach
     the parent, and 256 failures would look like success. */
  return failures == 0 ? 0 : 1;
}
