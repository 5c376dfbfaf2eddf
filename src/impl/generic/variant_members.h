// SPDX-License-Identifier: MIT
// The bulk members and C functions written once over a kit of kernels, for the variants
// (variants.h). A variant's source includes this file, built for its instruction set, and
// instantiates them with its kit:
//   Short:                       the short paths
//   table():                     the kernels of its C functions' longer inputs
//   kShortTexts:                 whether texts of up to Short::kTextUnits units take them
//   encode(bytes, count, out):   for arrays longer than Short::kEncodeBytes
//   kSpacedBytes, spacedShort(bytes, count, out): spaced arrays up to kSpacedBytes bytes, inlined
//   spacedLong(bytes, count, out), for longer ones
//   scan(text, length), decode(digits, pairs, out): the block loops, for longer texts
//   kVectorBytes, and a Squeeze where it has one: for the C functions (generic/non_digits.h)
// Everything here has internal linkage.
#ifndef BYTECONV_KERNELS_VARIANT_MEMBERS_H
#define BYTECONV_KERNELS_VARIANT_MEMBERS_H

#include <cstddef>

#include "c_functions.h"
#include "dispatch/variants.h"
#include "impl/generic/block_loops.h"
#include "impl/kernels.h"
#include "impl/scalar/scalar.h"

namespace byteconv::kernels {

namespace {

namespace members {

constexpr int kRefused = -1;

// Refusals and long inputs are laid out away from the short paths, whose straight line then takes
// no branch for them: at these sizes a call's time follows its taken branches more than its
// instructions.
#define BYTECONV_RARELY(condition) __builtin_expect(static_cast<bool>(condition), false)

inline bool encodeArgumentsRefused(const unsigned char* bytes, int count, const void* output,
                                   int capacity) {
  if (BYTECONV_RARELY(bytes == nullptr) && count != 0) return true;
  return BYTECONV_RARELY(output == nullptr || count < 0 || capacity < 0);
}
// The bytes the encoders convert: count, cut to what `capacity` digits hold. Both are valid, so
// not negative: as unsigned values they need no sign extension.
inline std::size_t bytesToEncode(int count, int capacity) {
  const unsigned whole = static_cast<unsigned>(count), held = static_cast<unsigned>(capacity) / 2;
  return whole < held ? whole : held;
}

#if defined(__GNUC__)
#define BYTECONV_OUT_OF_LINE __attribute__((noinline))
#else
#define BYTECONV_OUT_OF_LINE
#endif

// The paths of longer inputs, kept out of line and reached by a jump, so that the short paths
// save no registers for a call they do not make.
template <class Kit, class Unit>
BYTECONV_OUT_OF_LINE int encodeLong(const unsigned char* bytes, std::size_t n, Unit* output) {
  Kit::encode(bytes, n, output);
  return static_cast<int>(2 * n);
}
template <class Kit, class Unit>
BYTECONV_OUT_OF_LINE int encodeSpacedLong(const unsigned char* bytes, std::size_t n, Unit* output) {
  Kit::spacedLong(bytes, n, output);
  return static_cast<int>(2 * n);
}
template <class Kit, class Unit>
BYTECONV_OUT_OF_LINE int decodeLong(const Unit* digits, std::size_t pairs, unsigned char* bytes) {
  Kit::decode(digits, pairs, bytes);
  return static_cast<int>(pairs);
}
template <class Kit, class Unit>
BYTECONV_OUT_OF_LINE bool isLongHexText(const Unit* text) {
  std::size_t length = 0;
  return Kit::scan(text, length);
}

// The members from here on are built into each variant's exported function, which would otherwise
// be a jump to them where the compiler finds a path long: one more taken branch on every call.
template <class Kit, class Unit>
BYTECONV_LOAD_HELPER int bytesToHexText(const unsigned char* bytes, int count, Unit* output,
                                        int capacity) {
  if (encodeArgumentsRefused(bytes, count, output, capacity)) return kRefused;
  const std::size_t n = bytesToEncode(count, capacity);
  if (BYTECONV_RARELY(n > Kit::Short::kEncodeBytes)) return encodeLong<Kit>(bytes, n, output);
  Kit::Short::encode(bytes, n, output);
  return static_cast<int>(2 * n);
}

template <class Kit, class Unit>
BYTECONV_LOAD_HELPER int bytesToSpacedHexText(const unsigned char* bytes, int count, Unit* output,
                                              int capacity) {
  if (encodeArgumentsRefused(bytes, count, output, capacity)) return kRefused;
  const std::size_t n = bytesToEncode(count, capacity);
  if (n > Kit::kSpacedBytes) return encodeSpacedLong<Kit>(bytes, n, output);
  Kit::spacedShort(bytes, n, output);
  return static_cast<int>(2 * n);
}

template <class Kit, class Unit>
BYTECONV_LOAD_HELPER bool isHexText(const Unit* text) {
  if (BYTECONV_RARELY(text == nullptr)) return false;
  if constexpr (Kit::kShortTexts) {
    typename Kit::Short::Found found;
    const std::size_t length = Kit::Short::hexLength(text, found);
    if (length <= Kit::Short::kTextUnits) return length % 2 == 0;
    if (length == Kit::Short::kNotHexText) return false;
  }
  return isLongHexText<Kit>(text);
}

// The pairs of a hex string of `length` units that fit `capacity` bytes.
inline std::size_t pairsToDecode(std::size_t length, int capacity) {
  const std::size_t whole = length / 2, limit = static_cast<unsigned>(capacity);
  return whole < limit ? whole : limit;
}
template <class Kit, class Unit>
BYTECONV_OUT_OF_LINE int longHexTextToBytes(const Unit* text, unsigned char* bytes, int capacity) {
  std::size_t length = 0;
  if (!Kit::scan(text, length) || bytes == nullptr || capacity < 0) return kRefused;
  const std::size_t pairs = pairsToDecode(length, capacity);
  if (pairs > Kit::Short::kDecodePairs) return decodeLong<Kit>(text, pairs, bytes);
  Kit::Short::decodePairs(text, pairs, bytes);
  return static_cast<int>(pairs);
}

// The whole text is validated before the first byte is written, so a refused text leaves the
// array untouched.
template <class Kit, class Unit>
BYTECONV_LOAD_HELPER int hexTextToBytes(const Unit* text, unsigned char* bytes, int capacity) {
  if (BYTECONV_RARELY(text == nullptr)) return kRefused;
  if constexpr (Kit::kShortTexts) {
    typename Kit::Short::Found found;
    const std::size_t length = Kit::Short::hexLength(text, found);
    if (length <= Kit::Short::kTextUnits) {
      if (BYTECONV_RARELY(length % 2 != 0 || bytes == nullptr || capacity < 0)) return kRefused;
      const std::size_t pairs = pairsToDecode(length, capacity);
      Kit::Short::decode(text, found, pairs, bytes);
      return static_cast<int>(pairs);
    }
    if (length == Kit::Short::kNotHexText) return kRefused;
  }
  return longHexTextToBytes<Kit>(text, bytes, capacity);
}

// The paths of longer inputs of a kit through an implementation's table, kTable().
template <const Kernels& (*kTable)()>
struct TableLoops {
  static const Kernels& table() { return kTable(); }
  template <class Unit>
  static void encode(const unsigned char* bytes, std::size_t count, Unit* out) {
    encodeOf(kTable(), out)(bytes, count, out);
  }
  template <class Unit>
  static bool scan(const Unit* text, std::size_t& length) {
    return scanOf(kTable(), text)(text, length);
  }
  template <class Unit>
  static void decode(const Unit* digits, std::size_t pairs, unsigned char* out) {
    decodeOf(kTable(), digits)(digits, pairs, out);
  }
};

// A kit of spaced members that takes the table's loops for every count.
template <const Kernels* (*kTable)()>
struct TableSpacedKit {
  static constexpr std::size_t kSpacedBytes = 0;
  template <class Unit>
  static void spacedShort(const unsigned char* bytes, std::size_t count, Unit* out) {
    encodeSpacedOf(*kTable(), out)(bytes, count, out);
  }
  template <class Unit>
  static void spacedLong(const unsigned char* bytes, std::size_t count, Unit* out) {
    spacedShort(bytes, count, out);
  }
};

// The kit of the C functions (c_functions.h) in a variant whose members use `Kit`: short inputs
// through the short paths, which read only inside their texts, longer ones through the variant's
// table (Kit::table()) and its members' block loops.
template <class Kit>
struct TextKit {
  static constexpr std::size_t kVectorBytes = Kit::kVectorBytes;
  using Squeeze = typename non_digits::SqueezeOfKit<Kit>::type;
  template <class Unit>
  BYTECONV_LOAD_HELPER void encode(const unsigned char* bytes, std::size_t count, Unit* out,
                                   bool lower) const {
    if (BYTECONV_RARELY(count > Kit::Short::kEncodeBytes)) {
      return encodeDigitsOf(Kit::table(), out)(bytes, count, out, lower);
    }
    Kit::Short::encodeDigits(bytes, count, out, lower);
  }
  template <class Unit>
  void encodeSpaced(const unsigned char* bytes, std::size_t count, Unit* out, bool lower) const {
    encodeSpacedDigitsOf(Kit::table(), out)(bytes, count, out, lower);
  }
  template <class Unit>
  BYTECONV_LOAD_HELPER std::size_t findNotDigit(const Unit* text, std::size_t length) const {
    if (BYTECONV_RARELY(length > Kit::Short::kTextUnits)) {
      return findNotDigitOf(Kit::table(), text)(text, length);
    }
    return Kit::Short::findNotDigit(text, length);
  }
  template <class Unit>
  std::size_t countDigits(const Unit* text, std::size_t length) const {
    return countDigitsOf(Kit::table(), text)(text, length);
  }
  template <class Unit>
  SpacedScan scanSpaced(const Unit* text, std::size_t length) const {
    return scanSpacedOf(Kit::table(), text)(text, length);
  }
  template <class Unit>
  void decodeSpaced(const Unit* text, std::size_t length, unsigned char* out) const {
    decodeSpacedOf(Kit::table(), text)(text, length, out);
  }
  template <class Unit>
  BYTECONV_LOAD_HELPER void decode(const Unit* digits, std::size_t pairs,
                                   unsigned char* out) const {
    if (BYTECONV_RARELY(pairs > Kit::Short::kDecodePairs)) {
      decodeLong<Kit>(digits, pairs, out);
      return;
    }
    Kit::Short::decodePairs(digits, pairs, out);
  }
};

// The C functions whole, for every call the short paths below do not finish: kept out of line
// and reached by a jump, so that those paths save no registers for calls they do not make.
template <class Kit, class Unit>
BYTECONV_OUT_OF_LINE std::ptrdiff_t encodeTextLong(Unit* text, std::size_t capacity,
                                                   const unsigned char* bytes, std::size_t count,
                                                   unsigned flags) {
  return c_functions::encodeText(TextKit<Kit>{}, text, capacity, bytes, count, flags);
}
template <class Kit, class Unit>
BYTECONV_OUT_OF_LINE std::ptrdiff_t decodeTextLong(unsigned char* bytes, std::size_t capacity,
                                                   const Unit* text, std::size_t length,
                                                   unsigned flags, std::size_t* stop) {
  return c_functions::decodeText(TextKit<Kit>{}, bytes, capacity, text, length, flags, stop);
}
template <class Kit, class Unit>
BYTECONV_OUT_OF_LINE std::ptrdiff_t checkTextLong(const Unit* text, std::size_t length,
                                                  unsigned flags, std::size_t* stop) {
  return c_functions::checkText(TextKit<Kit>{}, text, length, flags, stop);
}

// The calls of short inputs that succeed, the common case, straight through the short paths;
// every other call (an error, white space, a long input, spaced digits) takes the whole function,
// whose checks come first. A short array is one the short paths take, and at most 64 bytes where
// a kit's short paths take every count, so that no count near the size limit skips those checks.
template <class Kit>
constexpr std::size_t kShortEncodeBytes =
    Kit::Short::kEncodeBytes < 64 ? Kit::Short::kEncodeBytes : 64;
template <class Kit, class Unit>
BYTECONV_LOAD_HELPER std::ptrdiff_t encodeText(Unit* text, std::size_t capacity,
                                               const unsigned char* bytes, std::size_t count,
                                               unsigned flags) {
  if (BYTECONV_RARELY((flags & ~BYTECONV_LOWER) != 0 || count > kShortEncodeBytes<Kit> ||
                      text == nullptr || bytes == nullptr || capacity / 2 < count)) {
    return encodeTextLong<Kit>(text, capacity, bytes, count, flags);
  }
  Kit::Short::encodeDigits(bytes, count, text, (flags & BYTECONV_LOWER) != 0);
  return static_cast<std::ptrdiff_t>(2 * count);
}

// Whether a text of up to Short::kTextUnits units is an even number of digits, and then what
// Short::decode() takes of the search.
template <class Kit, class Unit>
BYTECONV_LOAD_HELPER bool shortPairs(const Unit* text, std::size_t length, unsigned flags,
                                     typename Kit::Short::Found& found) {
  if (BYTECONV_RARELY((flags & ~BYTECONV_SKIP_SPACE) != 0 || length > Kit::Short::kTextUnits ||
                      text == nullptr || length % 2 != 0)) {
    return false;
  }
  return Kit::Short::allDigits(text, length, found);
}

template <class Kit, class Unit>
BYTECONV_LOAD_HELPER std::ptrdiff_t decodeText(unsigned char* bytes, std::size_t capacity,
                                               const Unit* text, std::size_t length, unsigned flags,
                                               std::size_t* stop) {
  typename Kit::Short::Found found;
  if (BYTECONV_RARELY(bytes == nullptr || capacity < length / 2 ||
                      !shortPairs<Kit>(text, length, flags, found))) {
    return decodeTextLong<Kit>(bytes, capacity, text, length, flags, stop);
  }
  Kit::Short::decode(text, found, length / 2, bytes);
  if (stop != nullptr) *stop = length;
  return static_cast<std::ptrdiff_t>(length / 2);
}

template <class Kit, class Unit>
BYTECONV_LOAD_HELPER std::ptrdiff_t checkText(const Unit* text, std::size_t length, unsigned flags,
                                              std::size_t* stop) {
  typename Kit::Short::Found found;
  if (BYTECONV_RARELY(!shortPairs<Kit>(text, length, flags, found))) {
    return checkTextLong<Kit>(text, length, flags, stop);
  }
  if (stop != nullptr) *stop = length;
  return static_cast<std::ptrdiff_t>(length / 2);
}

}  // namespace members

}  // namespace

}  // namespace byteconv::kernels

#undef BYTECONV_RARELY

// Each variant's functions start on a 64-byte boundary: calls of a few nanoseconds vary by a tenth
// with where their branches fall in the instruction fetch blocks, and an unrelated change elsewhere
// in the library would otherwise move them.
#if defined(__GNUC__)
#define BYTECONV_ENTRY __attribute__((aligned(64)))
#else
#define BYTECONV_ENTRY
#endif

// Defines, in namespace byteconv::kernels::variants::NAME, the members that the kit KIT serves:
// the plain encoders, the test and the decoder, or the spaced encoders.
#define BYTECONV_DEFINE_PLAIN_MEMBERS(NAME, KIT)                                                  \
  namespace byteconv::kernels::variants::NAME {                                                   \
  BYTECONV_ENTRY bool isHexStr(const char* text) noexcept {                                       \
    return members::isHexText<KIT>(text);                                                         \
  }                                                                                               \
  BYTECONV_ENTRY bool isHexWcStr(const Wide* text) noexcept {                                     \
    return members::isHexText<KIT>(text);                                                         \
  }                                                                                               \
  BYTECONV_ENTRY int fromByteArray(const unsigned char* bytes, int count, char* out,              \
                                   int capacity) noexcept {                                       \
    return members::bytesToHexText<KIT>(bytes, count, out, capacity);                             \
  }                                                                                               \
  BYTECONV_ENTRY int fromByteArray(const unsigned char* bytes, int count, Wide* out,              \
                                   int capacity) noexcept {                                       \
    return members::bytesToHexText<KIT>(bytes, count, out, capacity);                             \
  }                                                                                               \
  BYTECONV_ENTRY int toByteArray(const char* text, unsigned char* bytes, int capacity) noexcept { \
    return members::hexTextToBytes<KIT>(text, bytes, capacity);                                   \
  }                                                                                               \
  BYTECONV_ENTRY int toByteArray(const Wide* text, unsigned char* bytes, int capacity) noexcept { \
    return members::hexTextToBytes<KIT>(text, bytes, capacity);                                   \
  }                                                                                               \
  }
#define BYTECONV_DEFINE_SPACED_MEMBERS(NAME, KIT)                                          \
  namespace byteconv::kernels::variants::NAME {                                            \
  BYTECONV_ENTRY int fromByteArrayWithWS(const unsigned char* bytes, int count, char* out, \
                                         int capacity) noexcept {                          \
    return members::bytesToSpacedHexText<KIT>(bytes, count, out, capacity);                \
  }                                                                                        \
  BYTECONV_ENTRY int fromByteArrayWithWS(const unsigned char* bytes, int count, Wide* out, \
                                         int capacity) noexcept {                          \
    return members::bytesToSpacedHexText<KIT>(bytes, count, out, capacity);                \
  }                                                                                        \
  }

// Defines, in namespace byteconv::kernels::variants::NAME, the bulk C functions over the kit of
// the variant's members KIT.
#define BYTECONV_DEFINE_C_FUNCTIONS(NAME, KIT)                                                  \
  namespace byteconv::kernels::variants::NAME {                                                 \
  BYTECONV_ENTRY std::ptrdiff_t hexEncode(char* text, std::size_t capacity,                     \
                                          const unsigned char* bytes, std::size_t count,        \
                                          unsigned flags) noexcept {                            \
    return members::encodeText<KIT>(text, capacity, bytes, count, flags);                       \
  }                                                                                             \
  BYTECONV_ENTRY std::ptrdiff_t hexEncode(Wide* text, std::size_t capacity,                     \
                                          const unsigned char* bytes, std::size_t count,        \
                                          unsigned flags) noexcept {                            \
    return members::encodeText<KIT>(text, capacity, bytes, count, flags);                       \
  }                                                                                             \
  BYTECONV_ENTRY std::ptrdiff_t hexDecode(unsigned char* bytes, std::size_t capacity,           \
                                          const char* text, std::size_t length, unsigned flags, \
                                          std::size_t* stop) noexcept {                         \
    return members::decodeText<KIT>(bytes, capacity, text, length, flags, stop);                \
  }                                                                                             \
  BYTECONV_ENTRY std::ptrdiff_t hexDecode(unsigned char* bytes, std::size_t capacity,           \
                                          const Wide* text, std::size_t length, unsigned flags, \
                                          std::size_t* stop) noexcept {                         \
    return members::decodeText<KIT>(bytes, capacity, text, length, flags, stop);                \
  }                                                                                             \
  BYTECONV_ENTRY std::ptrdiff_t hexCheck(const char* text, std::size_t length, unsigned flags,  \
                                         std::size_t* stop) noexcept {                          \
    return members::checkText<KIT>(text, length, flags, stop);                                  \
  }                                                                                             \
  BYTECONV_ENTRY std::ptrdiff_t hexCheck(const Wide* text, std::size_t length, unsigned flags,  \
                                         std::size_t* stop) noexcept {                          \
    return members::checkText<KIT>(text, length, flags, stop);                                  \
  }                                                                                             \
  }

#endif  // BYTECONV_KERNELS_VARIANT_MEMBERS_H
