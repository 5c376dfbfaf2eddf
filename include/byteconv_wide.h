// SPDX-License-Identifier: MIT
// The 16-bit text units the wide members take besides `unsigned short`: `char16_t` (u"...")
// everywhere, and `wchar_t` (L"...") where it is 16 bits wide, as on Windows.
//
// The members for them are inline templates in the class headers that pass the same units on as
// `unsigned short`. They are not exported members: the library's export table stays the one of
// the `unsigned short` members, and a null pointer or 0 still picks those alone.
#ifndef BYTECONV_WIDE_H
#define BYTECONV_WIDE_H

#if defined(_WIN32) || (defined(__SIZEOF_WCHAR_T__) && __SIZEOF_WCHAR_T__ == 2)
#define BYTECONV_WCHAR_IS_16_BITS 1
#endif

namespace byteconv_detail {

// IfWideUnit<Unit, Result>::type is Result for a 16-bit unit type other than `unsigned short`,
// and does not exist for any other type, so a template member for it drops out of the overloads.
template <class Unit, class Result>
struct IfWideUnit {};
template <class Result>
struct IfWideUnit<char16_t, Result> {
  typedef Result type;
};
#if defined(BYTECONV_WCHAR_IS_16_BITS)
template <class Result>
struct IfWideUnit<wchar_t, Result> {
  typedef Result type;
};
#endif

}  // namespace byteconv_detail

#endif  // BYTECONV_WIDE_H
