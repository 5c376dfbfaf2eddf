// SPDX-License-Identifier: MIT
// Takes the address of every exported member and C function, through the import table: compiled
// for a toolchain, its undefined `__imp_` symbols are the names under which that toolchain's hosts
// import them. The build compiles it for the GNU and for the Microsoft ABI and pairs the two name
// sets into the DLL's export aliases; it is never linked into anything.
#include "CUtilByte.h"
#include "CUtilHexStr.h"
#include "CUtilHexWcStr.h"
#include "byteconv.h"

template <class Member>
void keep(Member member);

// The wide members by their `unsigned short` overloads, the exported ones.
template <class Result, class... Parameters>
void keepWide(Result (*member)(Parameters...) noexcept) {
  keep(member);
}

void takeEveryMember() {
  keep(&CUtilByte::toHexStr);
  keepWide<bool, unsigned char, unsigned short*>(&CUtilByte::toHexWcStr);
  keep(&CUtilByte::toBinStr);
  keepWide<bool, unsigned char, unsigned short*>(&CUtilByte::toBinWcStr);
  keep(&CUtilByte::toDecStr);
  keepWide<bool, unsigned char, unsigned short*>(&CUtilByte::toDecWcStr);
  keep(&CUtilByte::fromHexStr);
  keepWide<bool, const unsigned short*, unsigned char&>(&CUtilByte::fromHexWcStr);
  keep(&CUtilByte::operator=);
  keep(&CUtilHexStr::isHexStr);
  keep(&CUtilHexStr::fromByteArray);
  keep(&CUtilHexStr::fromByteArrayWithWS);
  keep(&CUtilHexStr::toByteArray);
  keep(&CUtilHexStr::operator=);
  keepWide<bool, const unsigned short*>(&CUtilHexWcStr::isHexWcStr);
  keepWide<int, const unsigned char*, int, unsigned short*, int>(&CUtilHexWcStr::fromByteArray);
  keepWide<int, const unsigned char*, int, unsigned short*, int>(
      &CUtilHexWcStr::fromByteArrayWithWS);
  keepWide<int, const unsigned short*, unsigned char*, int>(&CUtilHexWcStr::toByteArray);
  keep(&CUtilHexWcStr::operator=);
  keep(&byteconv_hex_encode);
  keep(&byteconv_hex_encode16);
  keep(&byteconv_hex_encode_groups);
  keep(&byteconv_hex_encode_groups16);
  keep(&byteconv_hex_decode);
  keep(&byteconv_hex_decode16);
  keep(&byteconv_hex_check);
  keep(&byteconv_hex_check16);
  keep(&byteconv_strerror);
  keep(&byteconv_version);
}
