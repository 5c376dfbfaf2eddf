// SPDX-License-Identifier: MIT
// A host program as an embedder writes one: every member on heap texts and arrays of exactly
// the size they need, at every alignment. Run under valgrind with no suppression file, it must
// show no error.
#include <CUtilByte.h>
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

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
  auto* bytes = static_cast<unsigned char*>(std::calloc(length / 2 + 1, 1));
  const int pairs = static_cast<int>(length / 2);
  const bool even = length % 2 == 0;
  failures += CUtilHexStr::isHexStr(narrow + lead) != even;
  failures += CUtilHexWcStr::isHexWcStr(wide + lead) != even;
  failures += CUtilHexStr::toByteArray(narrow + lead, bytes, pairs) != (even ? pairs : -1);
  failures += CUtilHexWcStr::toByteArray(wide + lead, bytes, pairs) != (even ? pairs : -1);
  if (even) failures += CUtilHexStr::toByteArray(narrow + lead, bytes, pairs) != pairs;
  auto* text = static_cast<char*>(std::malloc(3 * (length / 2) + 1));
  auto* wideText = static_cast<unsigned short*>(std::malloc((3 * (length / 2) + 1) * 2));
  failures += CUtilHexStr::fromByteArray(bytes, pairs, text, 2 * pairs) != 2 * pairs;
  failures += CUtilHexWcStr::fromByteArray(bytes, pairs, wideText, 2 * pairs) != 2 * pairs;
  failures += CUtilHexStr::fromByteArrayWithWS(bytes, pairs, text, 2 * pairs) != 2 * pairs;
  failures += CUtilHexWcStr::fromByteArrayWithWS(bytes, pairs, wideText, 2 * pairs) != 2 * pairs;
  failures += CUtilHexStr::toByteArray(narrow + lead, reinterpret_cast<unsigned char*>(narrow),
                                       pairs) != (even ? pairs : -1);
  unsigned char value = 0;
  char pair[3];
  failures += !CUtilByte::toHexStr(static_cast<unsigned char>(length), pair);
  failures += !CUtilByte::fromHexStr(pair, value) || value != static_cast<unsigned char>(length);
  std::free(wideText);
  std::free(text);
  std::free(bytes);
  std::free(wide);
  std::free(narrow);
  return failures;
}

}  // namespace

int main() {
  int failures = 0;
  for (std::size_t length = 0; length <= 300; ++length) {
    for (std::size_t lead = 0; lead < 32; lead += length < 80 ? 1 : 5)
      failures += checkLength(length, lead);
  }
  std::printf("%d wrong results\n", failures);
  return failures == 0 ? 0 : 1;
}
