// SPDX-License-Identifier: MIT
// The C interface's kernels of each table against the scalar definition: all lengths up to a few
// hundred, every alignment within a vector block, every position of a bad unit, white space of
// every kind and density, decoding in place, and texts and outputs that end right before an
// inaccessible page.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "guard_page.h"
#include "guarded_buffer.h"
#include "impl/kernels.h"
#include "implementation_list.h"
#include "page_edges.h"

namespace implementations {

namespace {

using byteconv::kernels::SpacedScan;
using byteconv::kernels::Wide;

// The C interface's fields of a table, by text unit.
template <class Unit>
struct TextFields;
template <>
struct TextFields<char> {
  static constexpr auto encode = &Kernels::encodeDigits;
  static constexpr auto encodeSpaced = &Kernels::encodeSpacedDigits;
  static constexpr auto findNotDigit = &Kernels::findNotDigit;
  static constexpr auto countDigits = &Kernels::countDigits;
  static constexpr auto scanSpaced = &Kernels::scanSpaced;
  static constexpr auto decodeSpaced = &Kernels::decodeSpaced;
};
template <>
struct TextFields<Wide> {
  static constexpr auto encode = &Kernels::encodeDigitsWide;
  static constexpr auto encodeSpaced = &Kernels::encodeSpacedDigitsWide;
  static constexpr auto findNotDigit = &Kernels::findNotDigitWide;
  static constexpr auto countDigits = &Kernels::countDigitsWide;
  static constexpr auto scanSpaced = &Kernels::scanSpacedWide;
  static constexpr auto decodeSpaced = &Kernels::decodeSpacedWide;
};

constexpr std::size_t kMaxLength = 300;
constexpr std::size_t kOffsets = 64;

// The whole canary buffer after one encoder wrote `units` units into it at `offset`.
template <class Unit, class Encode>
std::vector<Unit> encodedWith(Encode encode, const unsigned char* bytes, std::size_t count,
                              std::size_t units, std::size_t offset, bool lower) {
  GuardedBuffer<Unit> out(units, offset);
  encode(bytes, count, out.data(), lower);
  return std::vector<Unit>(out.data() - GuardedBuffer<Unit>::kGuard,
                           out.data() + units + GuardedBuffer<Unit>::kGuard);
}

template <class Unit>
void checkEncoders(const Kernels& table) {
  std::mt19937 rng(5);
  for (std::size_t count = 0; count <= kMaxLength; ++count) {
    std::vector<unsigned char> storage(count + kOffsets);
    for (auto& byte : storage)
      byte = static_cast<unsigned char>(rng());
    for (std::size_t offset = 0; offset < kOffsets; offset += count < 80 ? 1 : 7) {
      for (bool lower : {false, true}) {
        const unsigned char* bytes = storage.data() + offset;
        const auto encode = TextFields<Unit>::encode;
        ASSERT_EQ(encodedWith<Unit>(table.*encode, bytes, count, 2 * count, offset, lower),
                  encodedWith<Unit>(scalar().*encode, bytes, count, 2 * count, offset, lower))
            << count << ' ' << offset << ' ' << lower;
        if (count == 0) continue;
        const auto spaced = TextFields<Unit>::encodeSpaced;
        ASSERT_EQ(encodedWith<Unit>(table.*spaced, bytes, count, 3 * count - 1, offset, lower),
                  encodedWith<Unit>(scalar().*spaced, bytes, count, 3 * count - 1, offset, lower))
            << count << ' ' << offset << ' ' << lower;
      }
    }
  }
}

void checkEncodersMatchScalar(const Kernels& table) {
  checkEncoders<char>(table);
  checkEncoders<Wide>(table);
}

// Units of every class: digits, white space, and units that are neither, including wide ones
// whose low byte is a digit or white space, and NUL.
template <class Unit>
std::vector<unsigned> badUnits() {
  std::vector<unsigned> units{0,    '/',  ':',  '@',  'G',  '`',  'g',
                              0x08, 0x0E, 0x1F, 0x7F, 0x80, 0xA0, 0xFF};
  if (sizeof(Unit) > 1) {
    units.insert(units.end(), {0x100, 0x109, 0x120, 0x130, 0x161, 0x2009, 0x3000, 0xFF10, 0xFFFF});
  }
  return units;
}

// A text of digits with white space, one unit in `spacing` on average (none for 0).
template <class Unit>
std::vector<Unit> randomText(std::mt19937& rng, std::size_t length, unsigned spacing) {
  static const char digits[] = "0123456789abcdefABCDEF";
  static const char spaces[] = " \t\n\v\f\r";
  std::vector<Unit> text(length);
  for (Unit& unit : text) {
    const bool space = spacing != 0 && rng() % spacing == 0;
    unit = static_cast<Unit>(space ? spaces[rng() % 6] : digits[rng() % 22]);
  }
  return text;
}

template <class Unit>
void expectScansMatchScalar(const Kernels& table, const Unit* text, std::size_t length,
                            const std::string& what) {
  const auto find = TextFields<Unit>::findNotDigit;
  ASSERT_EQ((table.*find)(text, length), (scalar().*find)(text, length)) << what;
  const auto count = TextFields<Unit>::countDigits;
  ASSERT_EQ((table.*count)(text, length), (scalar().*count)(text, length)) << what;
  const auto scan = TextFields<Unit>::scanSpaced;
  const SpacedScan expected = (scalar().*scan)(text, length);
  const SpacedScan actual = (table.*scan)(text, length);
  ASSERT_EQ(actual.stop, expected.stop) << what;
  ASSERT_EQ(actual.digits, expected.digits) << what;
}

template <class Unit>
void checkScansWithABadUnitAnywhere(const Kernels& table) {
  std::mt19937 rng(13);
  const std::vector<unsigned> bad = badUnits<Unit>();
  for (std::size_t length = 0; length <= 200; ++length) {
    std::vector<Unit> text = randomText<Unit>(rng, length, length % 4);
    const std::size_t offset = rng() % kOffsets;
    std::vector<Unit> storage(offset + length + kOffsets, static_cast<Unit>('x'));
    std::copy(text.begin(), text.end(), storage.begin() + offset);
    expectScansMatchScalar(table, storage.data() + offset, length, std::to_string(length));
    for (std::size_t at = 0; at < length; ++at) {
      const Unit kept = storage[offset + at];
      storage[offset + at] = static_cast<Unit>(bad[rng() % bad.size()]);
      expectScansMatchScalar(table, storage.data() + offset, length,
                             std::to_string(length) + ": bad at " + std::to_string(at));
      storage[offset + at] = kept;
    }
  }
}

void checkScansMatchScalarWithABadUnitAnywhere(const Kernels& table) {
  checkScansWithABadUnitAnywhere<char>(table);
  checkScansWithABadUnitAnywhere<Wide>(table);
}

// Every unit value below 0x300, each at its own place among digits and white space in a text
// long enough for the vector scans: the classes they look up by nibble must be those of the
// scalar definition for every character, not only for those of the list above.
template <class Unit>
void checkScansEveryUnit(const Kernels& table) {
  std::mt19937 rng(47);
  const unsigned last = sizeof(Unit) == 1 ? 0xFF : 0x2FF;
  for (unsigned code = 0; code <= last; ++code) {
    std::vector<Unit> text = randomText<Unit>(rng, 100, 4);
    text[code % 97] = static_cast<Unit>(code);
    expectScansMatchScalar(table, text.data(), text.size(), "unit " + std::to_string(code));
  }
}

void checkScansEveryUnitMatchScalar(const Kernels& table) {
  checkScansEveryUnit<char>(table);
  checkScansEveryUnit<Wide>(table);
}

// Texts long enough for the vector scans to sum their lane counts more than once.
template <class Unit>
void checkLongScans(const Kernels& table) {
  std::mt19937 rng(29);
  for (std::size_t length : {4063, 4064, 8127, 8128, 8129, 16257, 40000}) {
    for (unsigned spacing : {0u, 2u, 3u}) {
      std::vector<Unit> text = randomText<Unit>(rng, length, spacing);
      expectScansMatchScalar(table, text.data(), length, std::to_string(length));
      text[length - 5] = static_cast<Unit>('x');
      expectScansMatchScalar(table, text.data(), length, std::to_string(length) + " bad");
    }
  }
}

void checkLongScansMatchScalar(const Kernels& table) {
  checkLongScans<char>(table);
  checkLongScans<Wide>(table);
}

// An even number of digits: the last one dropped (or turned into white space) where odd.
template <class Unit>
void makeEven(std::vector<Unit>& text) {
  const SpacedScan scan = (scalar().*TextFields<Unit>::scanSpaced)(text.data(), text.size());
  if (scan.digits % 2 == 0) return;
  for (std::size_t at = text.size(); at-- > 0;) {
    if (text[at] > '/') {
      text[at] = static_cast<Unit>(' ');
      return;
    }
  }
}

template <class Unit>
std::vector<unsigned char> scalarDecode(const std::vector<Unit>& text) {
  const SpacedScan scan = (scalar().*TextFields<Unit>::scanSpaced)(text.data(), text.size());
  std::vector<unsigned char> bytes(scan.digits / 2);
  (scalar().*TextFields<Unit>::decodeSpaced)(text.data(), text.size(), bytes.data());
  return bytes;
}

// Every length and alignment, white space from none to every other unit: the same bytes as
// the scalar definition, nothing written outside them.
template <class Unit>
void checkDecodeSpaced(const Kernels& table) {
  std::mt19937 rng(19);
  const auto decode = table.*TextFields<Unit>::decodeSpaced;
  for (std::size_t length = 0; length <= kMaxLength; ++length) {
    for (unsigned spacing : {0u, 2u, 3u, 16u, 61u}) {
      std::vector<Unit> text = randomText<Unit>(rng, length, spacing);
      makeEven(text);
      const std::vector<unsigned char> expected = scalarDecode(text);
      for (std::size_t offset = 0; offset < kOffsets; offset += length < 80 ? 3 : 17) {
        std::vector<Unit> storage(offset, static_cast<Unit>('0'));
        storage.insert(storage.end(), text.begin(), text.end());
        GuardedBuffer<unsigned char> out(expected.size(), offset);
        decode(storage.data() + offset, length, out.data());
        ASSERT_EQ(std::vector<unsigned char>(out.data(), out.data() + expected.size()), expected)
            << length << " spacing " << spacing << " offset " << offset;
        ASSERT_TRUE(out.untouchedOutside(0, expected.size()));
      }
    }
  }
}

void checkDecodeSpacedMatchesScalar(const Kernels& table) {
  checkDecodeSpaced<char>(table);
  checkDecodeSpaced<Wide>(table);
}

// Decodes `text`, made even, into other memory and then into its own, as the scalar definition
// does; `label` names the text.
template <class Unit>
void expectDecodes(const Kernels& table, std::vector<Unit> text, const std::string& label) {
  const auto decode = table.*TextFields<Unit>::decodeSpaced;
  makeEven(text);
  const std::vector<unsigned char> expected = scalarDecode(text);
  GuardedBuffer<unsigned char> out(expected.size());
  decode(text.data(), text.size(), out.data());
  ASSERT_EQ(std::vector<unsigned char>(out.data(), out.data() + expected.size()), expected)
      << label;
  ASSERT_TRUE(out.untouchedOutside(0, expected.size())) << label;
  decode(text.data(), text.size(), reinterpret_cast<unsigned char*>(text.data()));
  ASSERT_EQ(std::memcmp(text.data(), expected.data(), expected.size()), 0) << label << " in place";
}

// Pairs with one white-space unit after each, "AB CD ...", as the spaced encoder writes them
// (the decoders take such runs whole), of every length, from the first unit and from a later one,
// and with one unit of the layout broken at every place.
template <class Unit>
void checkDecodeSpacedPairs(const Kernels& table) {
  std::mt19937 rng(31);
  const auto decode = table.*TextFields<Unit>::decodeSpaced;
  for (std::size_t pairs = 1; pairs <= 120; ++pairs) {
    std::vector<unsigned char> bytes(pairs);
    for (auto& byte : bytes)
      byte = static_cast<unsigned char>(rng());
    std::vector<Unit> text(3 * pairs - 1);
    (scalar().*TextFields<Unit>::encodeSpaced)(bytes.data(), pairs, text.data(), pairs % 2 == 0);
    for (Unit& unit : text)
      unit = unit == ' ' ? static_cast<Unit>(" \t\n\r"[rng() % 4]) : unit;
    for (std::size_t lead : {0, 1, 2}) {
      for (std::size_t broken = 0; broken <= text.size(); broken += 1 + pairs / 8) {
        std::vector<Unit> variant(lead, static_cast<Unit>(' '));
        variant.insert(variant.end(), text.begin(), text.end());
        if (broken < text.size() && variant[lead + broken] < '0') {
          variant.insert(variant.begin() + lead + broken, static_cast<Unit>('\n'));
        }
        const std::vector<unsigned char> expected = scalarDecode(variant);
        ASSERT_EQ(expected, bytes);
        GuardedBuffer<unsigned char> out(pairs);
        decode(variant.data(), variant.size(), out.data());
        ASSERT_EQ(std::vector<unsigned char>(out.data(), out.data() + pairs), expected)
            << pairs << " pairs, lead " << lead << ", broken at " << broken;
        ASSERT_TRUE(out.untouchedOutside(0, pairs));
        std::vector<Unit> own = variant;  // and into the text's own memory
        decode(own.data(), own.size(), reinterpret_cast<unsigned char*>(own.data()));
        ASSERT_EQ(std::memcmp(own.data(), expected.data(), pairs), 0) << pairs << " in place";
      }
    }
  }
}

void checkDecodeSpacedPairsMatchesScalar(const Kernels& table) {
  checkDecodeSpacedPairs<char>(table);
  checkDecodeSpacedPairs<Wide>(table);
}

// "AB CD ..." long enough for several of the decoders' whole layouts, with one digit made white
// space, at every place, and a digit added at the end: the layout broken in that unit alone.
template <class Unit>
void checkDecodeSpacedPairsWithoutADigit(const Kernels& table) {
  std::mt19937 rng(47);
  for (std::size_t pairs : {64, 65, 97}) {
    std::vector<unsigned char> bytes(pairs);
    for (auto& byte : bytes)
      byte = static_cast<unsigned char>(rng());
    std::vector<Unit> text(3 * pairs - 1);
    (scalar().*TextFields<Unit>::encodeSpaced)(bytes.data(), pairs, text.data(), false);
    for (std::size_t gone = 0; gone < text.size(); ++gone) {
      if (text[gone] < '0') continue;
      std::vector<Unit> broken = text;
      broken[gone] = static_cast<Unit>(' ');
      broken.push_back(static_cast<Unit>('7'));
      ASSERT_NO_FATAL_FAILURE(expectDecodes(
          table, broken, std::to_string(pairs) + " pairs, no digit at " + std::to_string(gone)));
    }
  }
}

void checkDecodeSpacedPairsWithoutADigitMatchesScalar(const Kernels& table) {
  checkDecodeSpacedPairsWithoutADigit<char>(table);
  checkDecodeSpacedPairsWithoutADigit<Wide>(table);
}

// Every sequence of four 16-unit pieces, each "AB CD ..." at one of its three phases, 16 digits,
// 16 white-space units, or one digit and 15 white-space units, then 16 digits: the decoders'
// layouts taken whole must meet each one that breaks them, and a digit alone before white space.
template <class Unit>
void checkDecodePieces(const Kernels& table) {
  constexpr std::uint16_t kPieces[] = {
      0b1011011011011011, 0b1101101101101101, 0b0110110110110110, 0xFFFF, 0x0000, 0x0001};
  constexpr std::size_t kKinds = sizeof kPieces / sizeof kPieces[0];
  std::mt19937 rng(43);
  for (std::size_t sequence = 0; sequence < kKinds * kKinds * kKinds * kKinds; ++sequence) {
    std::vector<Unit> text;
    for (std::size_t piece = 0, kinds = sequence; piece < 5; ++piece, kinds /= kKinds) {
      const unsigned digits = piece < 4 ? kPieces[kinds % kKinds] : 0xFFFF;
      for (unsigned lane = 0; lane < 16; ++lane) {
        const bool digit = (digits >> lane & 1) != 0;
        text.push_back(
            static_cast<Unit>(digit ? "0123456789abcdefABCDEF"[rng() % 22] : " \t\n\r"[rng() % 4]));
      }
    }
    ASSERT_NO_FATAL_FAILURE(expectDecodes(table, text, "pieces " + std::to_string(sequence)));
  }
}

void checkDecodePiecesMatchesScalar(const Kernels& table) {
  checkDecodePieces<char>(table);
  checkDecodePieces<Wide>(table);
}

// Lines of digits of every width up to 70 with LF, CRLF or two spaces at their ends: most as
// wide as the line before them, one a digit wider and one with white space inside it, so the
// decoders' runs of digits meet lines that keep and that change their width and parity. Into
// other memory and into the text's own.
template <class Unit>
void checkDecodeLines(const Kernels& table) {
  static const char digits[] = "0123456789abcdefABCDEF";
  std::mt19937 rng(37);
  for (std::size_t width = 1; width <= 70; ++width) {
    for (const char* end : {"\n", "\r\n", "  "}) {
      std::vector<Unit> text;
      for (std::size_t line = 0; line < 14; ++line) {
        for (std::size_t at = 0; at < width + (line == 5); ++at) {
          const bool inside = line == 9 && at == width / 2;
          text.push_back(static_cast<Unit>(inside ? ' ' : digits[rng() % 22]));
        }
        for (const char* unit = end; *unit != 0; ++unit)
          text.push_back(static_cast<Unit>(*unit));
      }
      ASSERT_NO_FATAL_FAILURE(expectDecodes(table, text, "width " + std::to_string(width)));
    }
  }
}

void checkDecodeLinesMatchesScalar(const Kernels& table) {
  checkDecodeLines<char>(table);
  checkDecodeLines<Wide>(table);
}

// Long texts of lines of random width, 1 to 200 digits, with random ends: the decoders move
// between taking lines whole and squeezing the digits together with a digit left over or
// none, at every place. Into other memory and into the text's own.
template <class Unit>
void checkDecodeRandomLines(const Kernels& table) {
  static const char* const kEnds[] = {"\n", "\r\n", " ", "\t\n"};
  std::mt19937 rng(41);
  for (unsigned round = 0; round < 8; ++round) {
    std::vector<Unit> text;
    while (text.size() < 6000) {
      for (std::size_t width = 1 + rng() % 200; width > 0; --width)
        text.push_back(static_cast<Unit>("0123456789abcdefABCDEF"[rng() % 22]));
      const char* end = kEnds[rng() % 4];
      for (; *end != 0; ++end)
        text.push_back(static_cast<Unit>(*end));
    }
    ASSERT_NO_FATAL_FAILURE(expectDecodes(table, text, "round " + std::to_string(round)));
  }
}

void checkDecodeRandomLinesMatchesScalar(const Kernels& table) {
  checkDecodeRandomLines<char>(table);
  checkDecodeRandomLines<Wide>(table);
}

// Into the text's own memory, or into memory a few bytes before it: the output never overtakes
// the units still to be read, and nothing before it is touched.
template <class Unit>
void checkDecodeSpacedInPlace(const Kernels& table) {
  constexpr std::size_t kLead = 8;
  std::mt19937 rng(23);
  const auto decode = table.*TextFields<Unit>::decodeSpaced;
  for (std::size_t length = 0; length <= kMaxLength; ++length) {
    for (unsigned spacing : {0u, 2u, 3u, 7u}) {
      std::vector<Unit> text = randomText<Unit>(rng, length, spacing);
      makeEven(text);
      const std::vector<unsigned char> expected = scalarDecode(text);
      for (std::size_t before = 0; before <= kLead; before += sizeof(Unit) == 1 ? 1 : 3) {
        const std::size_t size = kLead + length * sizeof(Unit);
        GuardedBuffer<unsigned char> memory(size);
        auto* units = reinterpret_cast<Unit*>(memory.data() + kLead);
        if (length != 0) std::memcpy(units, text.data(), length * sizeof(Unit));
        unsigned char* out = memory.data() + kLead - before;
        decode(units, length, out);
        ASSERT_EQ(std::vector<unsigned char>(out, out + expected.size()), expected)
            << length << " spacing " << spacing << ", output " << before << " bytes before";
        ASSERT_TRUE(memory.untouchedOutside(kLead - before, size - (kLead - before)));
      }
    }
  }
}

void checkDecodeSpacedInPlaceMatchesScalar(const Kernels& table) {
  checkDecodeSpacedInPlace<char>(table);
  checkDecodeSpacedInPlace<Wide>(table);
}

// Texts and outputs whose last unit is the last one before an inaccessible page.
template <class Unit>
void checkAtPageEnd(const Kernels& table) {
  GuardedPage page, outPage;
  ASSERT_TRUE(page.usable() && outPage.usable());
  std::mt19937 rng(17);
  for (std::size_t length = 0; length <= 200; ++length) {
    std::vector<Unit> text = randomText<Unit>(rng, length, length % 5);
    makeEven(text);
    Unit* placed = reinterpret_cast<Unit*>(page.end()) - length;
    if (length != 0) std::memcpy(placed, text.data(), length * sizeof(Unit));
    expectScansMatchScalar(table, static_cast<const Unit*>(placed), length, std::to_string(length));
    const std::vector<unsigned char> expected = scalarDecode(text);
    auto* out = outPage.end() - expected.size();
    (table.*TextFields<Unit>::decodeSpaced)(placed, length, out);
    ASSERT_EQ(std::vector<unsigned char>(out, out + expected.size()), expected) << length;

    std::vector<unsigned char> storage(length / 2);
    for (auto& byte : storage)
      byte = static_cast<unsigned char>(rng());
    const unsigned char* bytes = storage.data();
    (table.*TextFields<Unit>::encode)(
        bytes, length / 2, reinterpret_cast<Unit*>(outPage.end()) - length / 2 * 2, true);
    if (length < 2) continue;
    const std::size_t spaced = 3 * (length / 2) - 1;
    (table.*TextFields<Unit>::encodeSpaced)(bytes, length / 2,
                                            reinterpret_cast<Unit*>(outPage.end()) - spaced, false);
  }
}

void checkNothingIsReadOrWrittenPastTheEnd(const Kernels& table) {
  checkAtPageEnd<char>(table);
  checkAtPageEnd<Wide>(table);
}

// Both encoders of `count` random bytes into outputs against either edge of `page`.
template <class Unit>
void checkEncodersAtPageEdges(const Kernels& table, const GuardedPage& page, std::mt19937& rng,
                              std::size_t count) {
  std::vector<unsigned char> bytes(count);
  for (auto& byte : bytes)
    byte = static_cast<unsigned char>(rng());
  const bool lower = count % 2 == 1;
  for (bool spaced : {false, true}) {
    if (spaced && count == 0) continue;
    const std::size_t units = spaced ? 3 * count - 1 : 2 * count;
    const auto field = spaced ? TextFields<Unit>::encodeSpaced : TextFields<Unit>::encode;
    std::vector<Unit> expected(units);
    (scalar().*field)(bytes.data(), count, expected.data(), lower);
    forEachPageEdge(page, units * sizeof(Unit), [&](unsigned char* at) {
      const CanariesAround canaries(page, at, units * sizeof(Unit));
      (table.*field)(bytes.data(), count, reinterpret_cast<Unit*>(at), lower);
      ASSERT_EQ(unitsAt<Unit>(at, units), expected) << count << " spaced " << spaced;
      ASSERT_TRUE(canaries.untouched()) << count << " spaced " << spaced;
    });
  }
}

// Pairs with one white-space unit of any kind after each, "AB\tCD EF", as the spaced encoder
// writes them and the decoders take in runs: `length` units, the last one a space where the pairs
// fall short of it.
template <class Unit>
std::vector<Unit> spacedPairs(std::mt19937& rng, std::size_t length) {
  std::vector<unsigned char> bytes((length + 1) / 3);
  for (auto& byte : bytes)
    byte = static_cast<unsigned char>(rng());
  std::vector<Unit> text(length, static_cast<Unit>(' '));
  if (!bytes.empty()) {
    (scalar().*TextFields<Unit>::encodeSpaced)(bytes.data(), bytes.size(), text.data(), false);
  }
  for (Unit& unit : text)
    unit = unit == ' ' ? static_cast<Unit>(" \t\n\r"[rng() % 4]) : unit;
  return text;
}

// Texts and outputs against an inaccessible page on either side, at every alignment and, for wide
// text, odd addresses, white space from none to dense and in the spaced encoder's layout: a scan or
// decode that reads before the text or past its end, or an encoder that writes outside its output,
// faults; the results are the scalar definition's on aligned memory.
template <class Unit>
void checkAtPageEdges(const Kernels& table) {
  GuardedPage page, outPage;
  ASSERT_TRUE(page.usable() && outPage.usable());
  std::mt19937 rng(59);
  for (std::size_t length = 0; length <= 300; length += 1 + length / 16) {
    for (unsigned spacing : {0u, 1u, 3u, 16u}) {
      std::vector<Unit> text =
          spacing == 1 ? spacedPairs<Unit>(rng, length) : randomText<Unit>(rng, length, spacing);
      makeEven(text);
      const std::vector<unsigned char> expected = scalarDecode(text);
      const std::size_t notDigit = (scalar().*TextFields<Unit>::findNotDigit)(text.data(), length);
      const std::size_t digits = (scalar().*TextFields<Unit>::countDigits)(text.data(), length);
      forEachPageEdge(page, length * sizeof(Unit), [&](unsigned char* at) {
        const Unit* placed = placeUnits(at, text);
        ASSERT_EQ((table.*TextFields<Unit>::findNotDigit)(placed, length), notDigit) << length;
        ASSERT_EQ((table.*TextFields<Unit>::countDigits)(placed, length), digits) << length;
        const SpacedScan scan = (table.*TextFields<Unit>::scanSpaced)(placed, length);
        ASSERT_EQ(scan.stop, length) << length;
        ASSERT_EQ(scan.digits, 2 * expected.size()) << length;
        std::vector<unsigned char> decoded(expected.size());
        (table.*TextFields<Unit>::decodeSpaced)(placed, length, decoded.data());
        ASSERT_EQ(decoded, expected) << length << " spacing " << spacing;
      });
      forEachPageEdge(outPage, expected.size(), [&](unsigned char* out) {
        const CanariesAround canaries(outPage, out, expected.size());
        (table.*TextFields<Unit>::decodeSpaced)(text.data(), length, out);
        ASSERT_EQ(std::vector<unsigned char>(out, out + expected.size()), expected) << length;
        ASSERT_TRUE(canaries.untouched()) << length;
      });
    }
    ASSERT_NO_FATAL_FAILURE(checkEncodersAtPageEdges<Unit>(table, outPage, rng, length / 2));
  }
}

void checkAtPageEdges(const Kernels& table) {
  checkAtPageEdges<char>(table);
  checkAtPageEdges<Wide>(table);
}

}  // namespace

std::vector<Operation> textKernelOperations() {
  return {
      ofTable("TextEncoders", checkEncodersMatchScalar),
      ofTable("TextScansWithABadUnitAnywhere", checkScansMatchScalarWithABadUnitAnywhere),
      ofTable("TextScansEveryUnit", checkScansEveryUnitMatchScalar),
      ofTable("TextLongScans", checkLongScansMatchScalar),
      ofTable("TextDecodeSpaced", checkDecodeSpacedMatchesScalar),
      ofTable("TextDecodeSpacedPairs", checkDecodeSpacedPairsMatchesScalar),
      ofTable("TextDecodeSpacedPairsWithoutADigit",
              checkDecodeSpacedPairsWithoutADigitMatchesScalar),
      ofTable("TextDecodeLines", checkDecodeLinesMatchesScalar),
      ofTable("TextDecodeRandomLines", checkDecodeRandomLinesMatchesScalar),
      ofTable("TextDecodePieces", checkDecodePiecesMatchesScalar),
      ofTable("TextDecodeSpacedInPlace", checkDecodeSpacedInPlaceMatchesScalar),
      ofTable("TextAtPageEnd", checkNothingIsReadOrWrittenPastTheEnd),
      ofTable("TextAtPageEdges", checkAtPageEdges),
  };
}

}  // namespace implementations
