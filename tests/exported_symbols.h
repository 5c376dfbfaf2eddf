// The library's exported interface: every member of the three classes and each copy assignment,
// by its mangled name, as a host's loader looks them up.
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

#endif  // BYTECONV_TESTS_EXPORTED_SYMBOLS_H
