// SPDX-License-Identifier: MIT
// A host program as an embedder writes one: every member and C function on heap texts and arrays
// of exactly the size they need, at every alignment. Run under valgrind with no suppression file,
// it must show no error.
#include <CUtilByte.h>
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>
#include <byteconv.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Builds a zero-terminated text whose allocation ends with the terminator, so that valgrind sees a
// read of even one unit more. `lead` digits in front shift the text's alignment; callers pass
// `narrow + lead` to the library but must free the pointer returned here. `main` runs
// `checkLength` for the class members and `checkC` for the C functions over many lengths and
// leads, and sums their wrong results.
template <class Unit>
Unit* heapText(std::size_t length, std::size_t lead, char digit) {
  auto* memory = static_cast<Unit*>(std::malloc((lead + length + 1) * sizeof(Unit)));
  for (std::size_t i = 0; i < lead + length; ++i)
    memory[i] = static_cast<Unit>(digit + i % 3);
  memory[lead + length] = 0;
  return memory;
}

int checkLength(std::size_t length, std::size_t lead) {
  int failures = 0;
  char* narrow = heapText<char>(length, lead, 'a');
  unsigned short* wide = heapText<unsigned short>(length, lead, '7');
  // The extra byte keeps the array from being a zero-size request, and the zeros give the encoders
  // defined input when an odd text is refused and nothing is decoded.
  auto* bytes = static_cast<unsigned char*>(std::calloc(length / 2 + 1, 1));
  const int pairs = static_cast<int>(length / 2);
  const bool even = length % 2 == 0;
  // Each comparison adds 1 when it is wrong. Length 0 is even, so an empty text must count as hex.
  failures += CUtilHexStr::isHexStr(narrow + lead) != even;
  failures += CUtilHexWcStr::isHexWcStr(wide + lead) != even;
  // An odd text is refused whole, not cut to its full pairs: 7 digits with room for 3 bytes must
  // give -1.
  failures += CUtilHexStr::toByteArray(narrow + lead, bytes, pairs) != (even ? pairs : -1);
  failures += CUtilHexWcStr::toByteArray(wide + lead, bytes, pairs) != (even ? pairs : -1);
  if (even) failures += CUtilHexStr::toByteArray(narrow + lead, bytes, pairs) != pairs;
  auto* text = static_cast<char*>(std::malloc(3 * (length / 2) + 1));
  auto* wideText = static_cast<unsigned short*>(std::malloc((3 * (length / 2) + 1) * 2));
  failures += CUtilHexStr::fromByteArray(bytes, pairs, text, 2 * pairs) != 2 * pairs;
  failures += CUtilHexWcStr::fromByteArray(bytes, pairs, wideText, 2 * pairs) != 2 * pairs;
  // The result and the capacity leave out the spaces: 3 pairs pass 6 and return 6, while the array
  // has 10 units.
  failures += CUtilHexStr::fromByteArrayWithWS(bytes, pairs, text, 2 * pairs) != 2 * pairs;
  failures += CUtilHexWcStr::fromByteArrayWithWS(bytes, pairs, wideText, 2 * pairs) != 2 * pairs;
  // Decodes over the text's own allocation, starting `lead` bytes before the digits. This
  // overwrites the narrow text, so it has to be its last use.
  failures += CUtilHexStr::toByteArray(narrow + lead, reinterpret_cast<unsigned char*>(narrow),
                                       pairs) != (even ? pairs : -1);
  unsigned char value = 0;
  char pair[3];
  // The cast wraps at 256, so length 300 tests the value 44.
  failures += !CUtilByte::toHexStr(static_cast<unsigned char>(length), pair);
  failures += !CUtilByte::fromHexStr(pair, value) || value != static_cast<unsigned char>(length);
  std::free(wideText);
  std::free(text);
  std::free(bytes);
  std::free(wide);
  std::free(narrow);
  return failures;
}

// Texts of the C interface hold no terminator: each allocation ends with its last unit. Digits
// from `lead` on, with a space after each pair when `spaced`.
template <class Unit>
Unit* exactText(std::size_t lead, std::size_t length, bool spaced) {
  // With `lead` and `length` both 0 this requests no bytes, and malloc may return null or a
  // pointer that must not be read.
  auto* text = static_cast<Unit*>(std::malloc((lead + length) * sizeof(Unit)));
  for (std::size_t i = 0; i < lead + length; ++i) {
    const bool space = spaced && i >= lead && (i - lead) % 3 == 2;
    text[i] = static_cast<Unit>(space ? ' ' : "0123456789abcdef"[i % 16]);
  }
  return text;
}

int checkC(std::size_t length, std::size_t lead) {
  int failures = 0;
  // A spaced text of n pairs takes 3n - 1 units, so this is the largest n that fits: length 7
  // gives 2 spaced pairs in 5 units, against 3 plain pairs.
  const std::size_t pairs = length / 2, spacedPairs = (length + 1) / 3;
  // Without the zero case, 3 * 0 - 1 would wrap to a huge unsigned length.
  const std::size_t spacedLength = spacedPairs == 0 ? 0 : 3 * spacedPairs - 1;
  char* narrow = exactText<char>(lead, length, false);
  std::uint16_t* spaced = exactText<std::uint16_t>(lead, spacedLength, true);
  auto* bytes = static_cast<unsigned char*>(std::calloc(pairs + 1, 1));
  std::size_t stop = 0;
  const std::ptrdiff_t expected = length % 2 == 0 ? std::ptrdiff_t(pairs) : BYTECONV_ERR_ODD;
  failures += byteconv_hex_decode(bytes, pairs, narrow + lead, length, 0, &stop) != expected;
  failures += byteconv_hex_check(narrow + lead, length, BYTECONV_SKIP_SPACE, &stop) != expected;
  failures += byteconv_hex_decode16(bytes, spacedPairs, spaced + lead, spacedLength,
                                    BYTECONV_SKIP_SPACE, &stop) != std::ptrdiff_t(spacedPairs);
  auto* text = static_cast<char*>(std::malloc(2 * pairs + 1));
  failures += byteconv_hex_encode(text, 2 * pairs, bytes, pairs, BYTECONV_LOWER) !=
              std::ptrdiff_t(2 * pairs);
  // Here the spaces count in both capacity and result, unlike in the class members: 3 pairs need 8
  // units.
  const std::size_t units = pairs == 0 ? 0 : 3 * pairs - 1;
  auto* wideText = static_cast<std::uint16_t*>(std::malloc(units * 2 + 1));
  failures += byteconv_hex_encode16(wideText, units, bytes, pairs, BYTECONV_SPACED) !=
              std::ptrdiff_t(units);
  std::free(wideText);
  std::free(text);
  std::free(bytes);
  std::free(spaced);
  std::free(narrow);
  return failures;
}

}  // namespace

int main() {
  int failures = 0;
  for (std::size_t length = 0; length <= 300; ++length) {
    // Lengths below 80 run at all 32 leads, longer ones at 0, 5, 10 and so on up to 30.
    for (std::size_t lead = 0; lead < 32; lead += length < 80 ? 1 : 5)
      failures += checkLength(length, lead) + checkC(length, lead);
  }
  std::printf("%d wrong results\n", failures);
  // The count itself is no usable exit status: where only its low 8 bits are kept, 256 failures
  // would read as success.
  return failures == 0 ? 0 : 1;
}
