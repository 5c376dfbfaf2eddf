// The library loaded and unloaded at run time, repeatedly and from several threads; every load is
// usable at once, with no set-up call. This binary does not link the library, so each unload
// really drops it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "dynamic_library.h"
#include "exported_symbols.h"

namespace {

using ToHexStr = bool (*)(unsigned char, char*);
using FromByteArray = int (*)(const unsigned char*, int, unsigned short*, int);
using ToByteArray = int (*)(const char*, unsigned char*, int);

// Loads the library, calls members of each class through it, and unloads it.
bool loadCallAndUnload() {
  DynamicLibrary library(BYTECONV_LIBRARY_PATH);
  if (!library.loaded()) return false;
  const auto toHexStr = library.find<ToHexStr>("_ZN9CUtilByte8toHexStrEhPc");
  const auto wideEncode = library.find<FromByteArray>("_ZN13CUtilHexWcStr13fromByteArrayEPKhiPti");
  const auto decode = library.find<ToByteArray>("_ZN11CUtilHexStr11toByteArrayEPKcPhi");
  if (toHexStr == nullptr || wideEncode == nullptr || decode == nullptr) return false;

  char hex[3];
  const unsigned char bytes[] = {0x01, 0xAB};
  unsigned short wide[5];
  unsigned char back[2] = {0, 0};
  return toHexStr(0x5E, hex) && std::strcmp(hex, "5E") == 0 && wideEncode(bytes, 2, wide, 4) == 4 &&
         wide[0] == '0' && wide[3] == 'B' && wide[4] == 0 && decode("01ab", back, 2) == 2 &&
         back[0] == 0x01 && back[1] == 0xAB;
}

TEST(LoadingTest, EveryMemberIsExportedByName) {
  DynamicLibrary library(BYTECONV_LIBRARY_PATH);
  ASSERT_TRUE(library.loaded());
  for (const char* name : kExportedSymbols) {
    EXPECT_NE(library.find<void (*)()>(name), nullptr) << name;
  }
}

TEST(LoadingTest, LoadsAndUnloadsRepeatedly) {
  for (int i = 0; i < 50; ++i)
    ASSERT_TRUE(loadCallAndUnload()) << "load " << i;
}

TEST(LoadingTest, LoadsAndUnloadsFromSeveralThreads) {
  constexpr int kThreads = 6;
  constexpr int kLoads = 40;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&failures] {
      for (int i = 0; i < kLoads; ++i) {
        if (!loadCallAndUnload()) ++failures;
      }
    });
  }
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
