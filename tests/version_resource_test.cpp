// SPDX-License-Identifier: MIT
// The DLL's version resource: the project's major.minor.patch and a fourth part 0 as file and
// product version, in the fixed part and in the string table.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Checks the version block that Windows reads from the built library against the project's version
// macros. SetUp loads the whole block into info_, and fixed() and text() look entries up in it.
// What they find points into info_, so the buffer must stay unchanged while a result is in use.
class VersionResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(BYTECONV_LIBRARY_PATH, &ignored);
    // A size of 0 means no version block could be found; the fatal assertion then keeps the test
    // body from running.
    ASSERT_NE(size, 0u);
    info_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoA(BYTECONV_LIBRARY_PATH, 0, size, info_.data()));
  }

  const VS_FIXEDFILEINFO& fixed() {
    void* value = nullptr;
    UINT length = 0;
    EXPECT_TRUE(VerQueryValueA(info_.data(), "\\", &value, &length));
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    return *static_cast<const VS_FIXEDFILEINFO*>(value);
  }

  std::string text(const char* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    // A failed lookup gives a text no version equals, so the comparison fails and shows
    // "(missing)".
    if (!VerQueryValueA(info_.data(), path.c_str(), &value, &length)) return "(missing)";
    return static_cast<const char*>(value);
  }

  std::vector<char> info_;
};

TEST_F(VersionResourceTest, FixedPartHoldsTheVersion) {
  const VS_FIXEDFILEINFO& version = fixed();
  // Each 32-bit word packs two 16-bit parts: 1.2.3 gives 0x00010002 here and 0x00030000 in low.
  const DWORD high = DWORD{BYTECONV_TEST_MAJOR} << 16 | DWORD{BYTECONV_TEST_MINOR};
  const DWORD low = DWORD{BYTECONV_TEST_PATCH} << 16;  // the fourth part is 0
  EXPECT_EQ(version.dwFileVersionMS, high);
  EXPECT_EQ(version.dwFileVersionLS, low);
  EXPECT_EQ(version.dwProductVersionMS, high);
  EXPECT_EQ(version.dwProductVersionLS, low);
  EXPECT_EQ(version.dwFileType, DWORD{VFT_DLL});
}

TEST_F(VersionResourceTest, StringTableHoldsTheVersion) {
  EXPECT_EQ(text("FileVersion"), BYTECONV_TEST_RESOURCE_VERSION);
  EXPECT_EQ(text("ProductVersion"), BYTECONV_TEST_RESOURCE_VERSION);
  EXPECT_EQ(text("OriginalFilename"), "byteconv.dll");
}

}  // namespace
