// SPDX-License-Identifier: MIT
// The library loaded and unloaded at run time, repeatedly and from several threads; every load is
// usable at once, with no set-up call. This binary does not link the library, so each unload
// really drops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <string>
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
  for (const char* name : kCFunctionNames) {
    EXPECT_NE(library.find<void (*)()>(name), nullptr) << name;
  }
}

#if defined(_WIN32)
static_assert(std::size(kMicrosoftNames) == std::size(kExportedSymbols), "one name of each set");

// Hosts of both Windows toolchains reach the same code: the decorated name of each member is an
// alias of its GNU name.
TEST(LoadingTest, EachMemberIsExportedUnderBothNames) {
  DynamicLibrary library(BYTECONV_LIBRARY_PATH);
  ASSERT_TRUE(library.loaded());
  for (std::size_t i = 0; i < std::size(kExportedSymbols); ++i) {
    const auto gnu = library.find<void (*)()>(kExportedSymbols[i]);
    const auto microsoft = library.find<void (*)()>(kMicrosoftNames[i]);
    EXPECT_NE(microsoft, nullptr) << kMicrosoftNames[i];
    EXPECT_EQ(gnu, microsoft) << kExportedSymbols[i] << " and " << kMicrosoftNames[i];
  }
}

// The names of the DLL's export directory, read from its image in memory.
std::vector<std::string> exportTableNames(HMODULE module) {
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  const auto* exports =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  std::vector<std::string> result;
  for (DWORD i = 0; i < exports->NumberOfNames; ++i)
    result.emplace_back(reinterpret_cast<const char*>(base + names[i]));
  return result;
}

TEST(LoadingTest, ExportTableHoldsBothNameSetsAndNothingElse) {
  DynamicLibrary library(BYTECONV_LIBRARY_PATH);
  ASSERT_TRUE(library.loaded());
  std::vector<std::string> expected(std::begin(kExportedSymbols), std::end(kExportedSymbols));
  expected.insert(expected.end(), std::begin(kMicrosoftNames), std::end(kMicrosoftNames));
  expected.insert(expected.end(), std::begin(kCFunctionNames), std::end(kCFunctionNames));
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> actual = exportTableNames(GetModuleHandleA(BYTECONV_LIBRARY_PATH));
  std::sort(actual.begin(), actual.end());
  EXPECT_EQ(actual, expected);
}
#endif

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
