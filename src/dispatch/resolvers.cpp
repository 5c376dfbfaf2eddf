// SPDX-License-Identifier: MIT
// The bulk members' and C functions' symbols as GNU indirect functions: each resolver runs once,
// when the loader binds the symbol (at load time, or at the first call without LD_BIND_NOW; in a
// static program through its IRELATIVE relocations, before any constructor), and returns the member
// of the variant for this CPU (variants.h). A call then goes through the PLT straight to that
// variant, as calls to glibc's string functions go to theirs. The symbols keep their names and
// version; only their ELF type is GNU_IFUNC, which the loader alone sees.
//
// The public headers declare the members as class members, which cannot carry the ifunc
// attribute; the declarations here give their mangled names to free functions instead. This file
// includes no public header, so nothing here sees both.
#include "dispatch/variants.h"

#if defined(BYTECONV_RESOLVED_MEMBERS)

namespace {

using byteconv::kernels::variants::chosenVariant;
using byteconv::kernels::variants::Variant;
namespace variants = byteconv::kernels::variants;

}  // namespace

// Defines the resolver RESOLVER, returning a TYPE*, choosing among the variants' FUNCTION, and
// declares SYMBOL an exported indirect function resolved by it.
#define BYTECONV_RESOLVED_CASE(NAME, FUNCTION) \
  case Variant::NAME:                          \
    return variants::NAME::FUNCTION;
#define BYTECONV_RESOLVED(UNUSED, FIELD, FUNCTION, TYPE, FOR_SCAN, SYMBOL, RESOLVER)              \
  extern "C" {                                                                                    \
  BYTECONV_BEFORE_CONSTRUCTORS __attribute__((visibility("hidden"))) variants::TYPE* RESOLVER() { \
    switch (chosenVariant(FOR_SCAN)) {                                                            \
      BYTECONV_FOR_EACH_VARIANT(BYTECONV_RESOLVED_CASE, FUNCTION)                                 \
      default:                                                                                    \
        break;                                                                                    \
    }                                                                                             \
    return variants::scalar::FUNCTION;                                                            \
  }                                                                                               \
  }                                                                                               \
  variants::TYPE SYMBOL##_entry __asm__(#SYMBOL)                                                  \
      __attribute__((ifunc(#RESOLVER), visibility("default")));

BYTECONV_FOR_EACH_ENTRY_POINT(BYTECONV_RESOLVED, ~)

#endif
