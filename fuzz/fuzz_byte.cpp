// SPDX-License-Identifier: MIT
// Single-byte members, both widths: the text forms of one byte, and fromHexStr on any text.
#include <CUtilByte.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "widths.h"

namespace {

// Takes a full code unit, and both guards protect the strchr call. Zero would match the string's
// own terminator, and a wide unit such as 0x130 would be cut to a char, 0x30, and pass as '0'.
bool isDigit(unsigned code) {
  return code != 0 && code < 0x80 && std::strchr("0123456789abcdefABCDEF", static_cast<int>(code));
}

template <class Unit, class Write>
void checkText(Write write, unsigned char value, const std::string& expected) {
  // The longest text is the binary form, 8 characters and a terminator, so spare units always
  // follow it.
  GuardedBuffer<Unit> out(4 + 8);
  fuzz::check(write(value, out.data()), "byte text refused");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    fuzz::check(out.data()[i] == static_cast<Unit>(expected[i]), "byte text differs");
  }
  fuzz::check(out.data()[expected.size()] == 0, "byte text unterminated");
  // For the decimal text "7" the terminator is at index 1, so index 2 onwards must still hold the
  // canary.
  for (std::size_t i = expected.size() + 1; i < out.size(); ++i) {
    fuzz::check(out.data()[i] == GuardedBuffer<Unit>::kCanary, "byte text wrote past its end");
  }
  fuzz::check(out.untouchedOutside(0, out.size()), "byte text wrote outside its buffer");
  fuzz::check(!write(value, nullptr), "null output accepted");
}

// `placed` holds a copy of `text`, maybe at an odd address.
template <class Unit, class Read>
void checkPair(Read read, const std::vector<Unit>& text, const Unit* placed) {
  std::size_t length = 0;
  while (text[length] != 0)
    ++length;
  // The length test comes first, so a shorter text is refused without reading past its terminator.
  const bool expected = length == 2 && isDigit(text[0]) && isDigit(text[1]);
  // A marker value: a refused read must leave it as it was.
  unsigned char value = 0x5C;
  fuzz::check(read(placed, value) == expected, "fromHexStr accepted the wrong text");
  if (!expected) {
    fuzz::check(value == 0x5C, "refused fromHexStr wrote its destination");
    return;
  }
  // Both units passed isDigit, so they are below 0x80 and narrowing loses nothing. 'a' and '7'
  // give strtoul 0xA7.
  const char pair[3] = {static_cast<char>(text[0]), static_cast<char>(text[1]), 0};
  fuzz::check(value == std::strtoul(pair, nullptr, 16), "fromHexStr read the wrong byte");
}

// The exported wide members, by their `unsigned short` overloads.
using WideWrite = bool (*)(unsigned char, fuzz::Wide*) noexcept;
using WideRead = bool (*)(const fuzz::Wide*, unsigned char&) noexcept;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte is the value and the rest is text, so size - 1 below needs at least one byte.
  if (size == 0) return 0;
  const unsigned char value = data[0];
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", value);
  std::string binary;
  // Highest bit first, with leading zeros: 5 gives 00000101.
  for (int bit = 7; bit >= 0; --bit)
    binary += static_cast<char>('0' + ((value >> bit) & 1));
  const std::string decimal = std::to_string(value);
  checkText<char>(CUtilByte::toHexStr, value, hex);
  // WideWrite is spelled out because an overloaded name alone doesn't settle which function is
  // passed.
  checkText<fuzz::Wide, WideWrite>(CUtilByte::toHexWcStr, value, hex);
  checkText<char>(CUtilByte::toBinStr, value, binary);
  checkText<fuzz::Wide, WideWrite>(CUtilByte::toBinWcStr, value, binary);
  checkText<char>(CUtilByte::toDecStr, value, decimal);
  checkText<fuzz::Wide, WideWrite>(CUtilByte::toDecWcStr, value, decimal);

  const std::vector<char> narrow = fuzz::narrowText(data + 1, size - 1);
  checkPair(CUtilByte::fromHexStr, narrow, narrow.data());
  const std::vector<fuzz::Wide> wide = fuzz::wideText(data + 1, size - 1);
  checkPair<fuzz::Wide, WideRead>(CUtilByte::fromHexWcStr, wide, wide.data());
  std::vector<unsigned char> memory;  // the wide text at an odd address, as from a packed buffer
  // The offset is odd, from 1 to 15: value 10 gives 1 + 2 * 2 = 5.
  checkPair<fuzz::Wide, WideRead>(CUtilByte::fromHexWcStr, wide,
                                  placedAt(memory, 1 + 2 * (value % 8), wide));
  unsigned char kept = 0x5C;
  fuzz::check(!CUtilByte::fromHexStr(nullptr, kept) && kept == 0x5C, "null text accepted");
  return 0;
}
