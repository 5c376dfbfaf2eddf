// SPDX-License-Identifier: MIT
// For a bounded time, some threads load and unload the library while others load it and call
// every static member on their own buffers, checking every result. Prints the loads and calls
// it made. The duration is BYTECONV_STRESS_SECONDS (default 5).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "dynamic_library.h"

namespace {

using Clock = std::chrono::steady_clock;

// Resolves the library's static members at run time by their mangled names, so that calls go
// through plain function pointers into whichever copy is currently loaded. Each caller thread
// builds its own set after every load, tests it with complete(), and passes it to callEveryMember,
// whose result feeds the shared failure count. The pointers are good only while the DynamicLibrary
// they came from stays loaded, so a set must not outlive its library.
struct Members {
  // Static members take no hidden object argument, which is why ordinary function pointer types
  // fit. The text after E in a mangled name encodes the parameters: in "EhPt", h is unsigned char
  // and Pt a pointer to unsigned short. The return type is not encoded, so a wrong one here would
  // still resolve; keep each pointer type in step with the declaration.
  explicit Members(const DynamicLibrary& library)
      : toHex(library.find<bool (*)(unsigned char, char*)>("_ZN9CUtilByte8toHexStrEhPc")),
        toHexWide(library.find<bool (*)(unsigned char, unsigned short*)>(
            "_ZN9CUtilByte10toHexWcStrEhPt")),
        toBin(library.find<bool (*)(unsigned char, char*)>("_ZN9CUtilByte8toBinStrEhPc")),
        toBinWide(library.find<bool (*)(unsigned char, unsigned short*)>(
            "_ZN9CUtilByte10toBinWcStrEhPt")),
        toDec(library.find<bool (*)(unsigned char, char*)>("_ZN9CUtilByte8toDecStrEhPc")),
        toDecWide(library.find<bool (*)(unsigned char, unsigned short*)>(
            "_ZN9CUtilByte10toDecWcStrEhPt")),
        fromHex(
            library.find<bool (*)(const char*, unsigned char&)>("_ZN9CUtilByte10fromHexStrEPKcRh")),
        fromHexWide(library.find<bool (*)(const unsigned short*, unsigned char&)>(
            "_ZN9CUtilByte12fromHexWcStrEPKtRh")),
        isHex(library.find<bool (*)(const char*)>("_ZN11CUtilHexStr8isHexStrEPKc")),
        isHexWide(
            library.find<bool (*)(const unsigned short*)>("_ZN13CUtilHexWcStr10isHexWcStrEPKt")),
        encode(library.find<int (*)(const unsigned char*, int, char*, int)>(
            "_ZN11CUtilHexStr13fromByteArrayEPKhiPci")),
        encodeSpaced(library.find<int (*)(const unsigned char*, int, char*, int)>(
            "_ZN11CUtilHexStr19fromByteArrayWithWSEPKhiPci")),
        encodeWide(library.find<int (*)(const unsigned char*, int, unsigned short*, int)>(
            "_ZN13CUtilHexWcStr13fromByteArrayEPKhiPti")),
        encodeSpacedWide(library.find<int (*)(const unsigned char*, int, unsigned short*, int)>(
            "_ZN13CUtilHexWcStr19fromByteArrayWithWSEPKhiPti")),
        decode(library.find<int (*)(const char*, unsigned char*, int)>(
            "_ZN11CUtilHexStr11toByteArrayEPKcPhi")),
        decodeWide(library.find<int (*)(const unsigned short*, unsigned char*, int)>(
            "_ZN13CUtilHexWcStr11toByteArrayEPKtPhi")) {}

  // One null pointer is enough to make this false; callEveryMember calls through the pointers
  // without testing them, so this has to come first.
  bool complete() const {
    return toHex && toHexWide && toBin && toBinWide && toDec && toDecWide && fromHex &&
           fromHexWide && isHex && isHexWide && encode && encodeSpaced && encodeWide &&
           encodeSpacedWide && decode && decodeWide;
  }

  bool (*toHex)(unsigned char, char*);
  bool (*toHexWide)(unsigned char, unsigned short*);
  bool (*toBin)(unsigned char, char*);
  bool (*toBinWide)(unsigned char, unsigned short*);
  bool (*toDec)(unsigned char, char*);
  bool (*toDecWide)(unsigned char, unsigned short*);
  bool (*fromHex)(const char*, unsigned char&);
  bool (*fromHexWide)(const unsigned short*, unsigned char&);
  bool (*isHex)(const char*);
  bool (*isHexWide)(const unsigned short*);
  int (*encode)(const unsigned char*, int, char*, int);
  int (*encodeSpaced)(const unsigned char*, int, char*, int);
  int (*encodeWide)(const unsigned char*, int, unsigned short*, int);
  int (*encodeSpacedWide)(const unsigned char*, int, unsigned short*, int);
  int (*decode)(const char*, unsigned char*, int);
  int (*decodeWide)(const unsigned short*, unsigned char*, int);
};

// Counts calls, not members: 16 members, with isHex and decode called twice. Change it together
// with callEveryMember.
constexpr int kCallsPerRound = 18;  // member calls in one callEveryMember

// One call of every member with fixed inputs and known answers.
bool callEveryMember(const Members& m, unsigned seed) {
  // Keeps the low byte, so 256 consecutive seeds cover every byte value.
  const auto value = static_cast<unsigned char>(seed);
  // Sized for the longest text, eight binary digits and the terminator.
  char text[9];
  unsigned short wide[9];
  unsigned char byte = 0;
  // The && order matters: the text is read back only after the call that fills it has succeeded,
  // and after a first failure the remaining members in the chain are skipped.
  bool ok = m.toHex(value, text) && m.fromHex(text, byte) && byte == value;
  ok = ok && m.toHexWide(value, wide) && m.fromHexWide(wide, byte) && byte == value;
  ok = ok && m.toBin(0x81, text) && std::strcmp(text, "10000001") == 0;
  ok = ok && m.toBinWide(0x81, wide) && wide[0] == '1' && wide[1] == '0' && wide[8] == 0;
  ok = ok && m.toDec(255, text) && std::strcmp(text, "255") == 0;
  ok = ok && m.toDecWide(7, wide) && wide[0] == '7' && wide[1] == 0;

  unsigned char bytes[64];
  for (unsigned i = 0; i < 64; ++i)
    bytes[i] = static_cast<unsigned char>(seed * 31 + i);
  // 64 bytes spaced out need 128 digits, 63 spaces and a terminator: 192 units, the last at index
  // 191.
  char hex[3 * 64];
  unsigned short wideHex[3 * 64];
  unsigned char back[64];
  // The limit and the result count digits only, hence 128 although 191 units precede the
  // terminator.
  ok = ok && m.encodeSpaced(bytes, 64, hex, 128) == 128 && hex[2] == ' ' && hex[191] == 0;
  ok = ok && m.encodeSpacedWide(bytes, 64, wideHex, 128) == 128 && wideHex[191] == 0;
  // Overwrites the spaced text with the unspaced one, which the next line decodes.
  ok = ok && m.encodeWide(bytes, 64, wideHex, 128) == 128 && m.isHexWide(wideHex);
  ok = ok && m.decodeWide(wideHex, back, 64) == 64 && std::memcmp(back, bytes, 64) == 0;
  ok = ok && m.encode(bytes, 64, hex, 128) == 128 && m.isHex(hex) && !m.isHex("0g");
  ok = ok && m.decode(hex, back, 64) == 64 && std::memcmp(back, bytes, 64) == 0;
  return ok && m.decode("01ZZ", back, 1) == -1;
}

double stressSeconds() {
  // Unset, non-numeric, zero and negative settings all give 5 seconds, since atof returns 0 for
  // text that is not a number.
  const char* setting = std::getenv("BYTECONV_STRESS_SECONDS");
  const double seconds = setting != nullptr ? std::atof(setting) : 5.0;
  return seconds > 0 ? seconds : 5.0;
}

TEST(StressTest, LoadUnloadWhileCalling) {
  // The cast turns fractional seconds into the clock's own tick type, so the deadline compares
  // directly with Clock::now().
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(stressSeconds()));
  // Shared by all the threads, hence atomic; the lambdas hold them by reference.
  std::atomic<long> loads{0}, calls{0}, failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {  // loaders
    threads.emplace_back([&] {
      while (Clock::now() < deadline) {
        DynamicLibrary library(BYTECONV_LIBRARY_PATH);
        if (!library.loaded()) ++failures;
        ++loads;
      }
    });
  }
  for (int t = 0; t < 4; ++t) {  // callers, each with its own load
    // Copies t, because the loop variable changes and goes away while the thread runs.
    threads.emplace_back([&, t] {
      unsigned seed = static_cast<unsigned>(t);
      while (Clock::now() < deadline) {
        DynamicLibrary library(BYTECONV_LIBRARY_PATH);
        ++loads;
        // Declared after the library, and so gone before it, in every iteration.
        const Members members(library);
        if (!library.loaded() || !members.complete()) {
          ++failures;
          continue;
        }
        // One load serves 50 rounds, or 900 counted calls. The deadline is checked only between
        // loads, so a batch already begun runs to its end.
        for (int round = 0; round < 50; ++round) {
          if (!callEveryMember(members, seed++)) ++failures;
          // Adds the full 18 even when a round stopped early on a failure.
          calls += kCallsPerRound;
        }
      }
    });
  }
  // Joining comes before the totals are read, and keeps the captured locals alive until the last
  // thread is done.
  for (auto& thread : threads)
    thread.join();
  std::printf("stress: %ld loads and %ld calls in %.1f s, %ld failures\n", loads.load(),
              calls.load(), stressSeconds(), failures.load());
  EXPECT_EQ(failures.load(), 0);
  // Without this, a run whose deadline passed before any caller began would pass having checked
  // nothing.
  EXPECT_GT(calls.load(), 0);
}

}  // namespace
