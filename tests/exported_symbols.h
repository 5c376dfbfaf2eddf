// SPDX-License-Identifier: MIT
// The library's exported interface: every member of the three classes and each copy assignment,
// by its GNU mangled name, and the functions of the C interface, as a host's loader looks them up.
#ifndef BYTECONV_TESTS_EXPORTED_SYMBOLS_H
#define BYTECONV_TESTS_EXPORTED_SYMBOLS_H

inline constexpr const char* kExportedSymbols[] = {
    "_ZN11CUtilHexStr11toByteArrayEPKcPhi",
    "_ZN11CUtilHexStr13fromByteArrayEPKhiPci",
    "_ZN11CUtilHexStr19fromByteArrayWithWSEPKhiPci",
    "_ZN11CUtilHexStr8isHexStrEPKc",
    "_ZN11CUtilHexStraSERKS_",
    "_ZN13CUtilHexWcStr10isHexWcStrEPKt",
    "_ZN13CUtilHexWcStr11toByteArrayEPKtPhi",
    "_ZN13CUtilHexWcStr13fromByteArrayEPKhiPti",
    "_ZN13CUtilHexWcStr19fromByteArrayWithWSEPKhiPti",
    "_ZN13CUtilHexWcStraSERKS_",
    "_ZN9CUtilByte10fromHexStrEPKcRh",
    "_ZN9CUtilByte10toBinWcStrEhPt",
    "_ZN9CUtilByte10toDecWcStrEhPt",
    "_ZN9CUtilByte10toHexWcStrEhPt",
    "_ZN9CUtilByte12fromHexWcStrEPKtRh",
    "_ZN9CUtilByte8toBinStrEhPc",
    "_ZN9CUtilByte8toDecStrEhPc",
    "_ZN9CUtilByte8toHexStrEhPc",
    "_ZN9CUtilByteaSERKS_",
};

// The C interface, under the same plain names on every platform.
inline constexpr const char* kCFunctionNames[] = {
    "byteconv_hex_encode",        "byteconv_hex_encode16",
    "byteconv_hex_decode",        "byteconv_hex_decode16",
    "byteconv_hex_check",         "byteconv_hex_check16",
    "byteconv_strerror",          "byteconv_version",
    "byteconv_hex_encode_groups", "byteconv_hex_encode_groups16",
};

#if defined(_WIN32)
// The same members, in the same order, under the names the Microsoft toolchain decorates them
// with: a Windows DLL exports both sets, each pair bound to one function.
inline constexpr const char* kMicrosoftNames[] = {
#if defined(_WIN64)
    "?toByteArray@CUtilHexStr@@SAHPEBDPEAEH@Z",
    "?fromByteArray@CUtilHexStr@@SAHPEBEHQEADH@Z",
    "?fromByteArrayWithWS@CUtilHexStr@@SAHPEBEHQEADH@Z",
    "?isHexStr@CUtilHexStr@@SA_NPEBD@Z",
    "??4CUtilHexStr@@QEAAAEAV0@AEBV0@@Z",
    "?isHexWcStr@CUtilHexWcStr@@SA_NPEBG@Z",
    "?toByteArray@CUtilHexWcStr@@SAHPEBGPEAEH@Z",
    "?fromByteArray@CUtilHexWcStr@@SAHPEBEHQEAGH@Z",
    "?fromByteArrayWithWS@CUtilHexWcStr@@SAHPEBEHQEAGH@Z",
    "??4CUtilHexWcStr@@QEAAAEAV0@AEBV0@@Z",
    "?fromHexStr@CUtilByte@@SA_NQEBDAEAE@Z",
    "?toBinWcStr@CUtilByte@@SA_NEQEAG@Z",
    "?toDecWcStr@CUtilByte@@SA_NEQEAG@Z",
    "?toHexWcStr@CUtilByte@@SA_NEQEAG@Z",
    "?fromHexWcStr@CUtilByte@@SA_NQEBGAEAE@Z",
    "?toBinStr@CUtilByte@@SA_NEQEAD@Z",
    "?toDecStr@CUtilByte@@SA_NEQEAD@Z",
    "?toHexStr@CUtilByte@@SA_NEQEAD@Z",
    "??4CUtilByte@@QEAAAEAV0@AEBV0@@Z",
#else
    "?toByteArray@CUtilHexStr@@SAHPBDPAEH@Z",
    "?fromByteArray@CUtilHexStr@@SAHPBEHQADH@Z",
    "?fromByteArrayWithWS@CUtilHexStr@@SAHPBEHQADH@Z",
    "?isHexStr@CUtilHexStr@@SA_NPBD@Z",
    "??4CUtilHexStr@@QAEAAV0@ABV0@@Z",
    "?isHexWcStr@CUtilHexWcStr@@SA_NPBG@Z",
    "?toByteArray@CUtilHexWcStr@@SAHPBGPAEH@Z",
    "?fromByteArray@CUtilHexWcStr@@SAHPBEHQAGH@Z",
    "?fromByteArrayWithWS@CUtilHexWcStr@@SAHPBEHQAGH@Z",
    "??4CUtilHexWcStr@@QAEAAV0@ABV0@@Z",
    "?fromHexStr@CUtilByte@@SA_NQBDAAE@Z",
    "?toBinWcStr@CUtilByte@@SA_NEQAG@Z",
    "?toDecWcStr@CUtilByte@@SA_NEQAG@Z",
    "?toHexWcStr@CUtilByte@@SA_NEQAG@Z",
    "?fromHexWcStr@CUtilByte@@SA_NQBGAAE@Z",
    "?toBinStr@CUtilByte@@SA_NEQAD@Z",
    "?toDecStr@CUtilByte@@SA_NEQAD@Z",
    "?toHexStr@CUtilByte@@SA_NEQAD@Z",
    "??4CUtilByte@@QAEAAV0@ABV0@@Z",
#endif
};
#endif

#endif  // BYTECONV_TESTS_EXPORTED_SYMBOLS_H
