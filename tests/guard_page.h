// SPDX-License-Identifier: MIT
// Memory that ends exactly at an inaccessible page: a read one unit past the end faults.
#ifndef BYTECONV_TESTS_GUARD_PAGE_H
#define BYTECONV_TESTS_GUARD_PAGE_H

#include <cstddef>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

// Maps two adjacent pages and takes all access away from the second, so the first can be used up
// to its last byte. Callers check usable(), then place data backwards from end(), for example at
// end() minus the size of a text with its terminator. The object owns the mapping until its
// destructor releases it, so pointers derived from end() must not outlive it.
class GuardedPage {
 public:
  GuardedPage() {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    size_ = info.dwPageSize;
    base_ = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, 2 * size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old;
    VirtualProtect(base_ + size_, size_, PAGE_NOACCESS, &old);
#else
    size_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* memory =
        mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // MAP_FAILED is not a null pointer, so it is turned into one here: usable() and the destructor
    // test for null alone.
    base_ = static_cast<unsigned char*>(memory == MAP_FAILED ? nullptr : memory);
    if (base_ != nullptr) mprotect(base_ + size_, size_, PROT_NONE);
#endif
  }
  ~GuardedPage() {
#if defined(_WIN32)
    VirtualFree(base_, 0, MEM_RELEASE);
#else
    if (base_ != nullptr) munmap(base_, 2 * size_);
#endif
  }
  GuardedPage(const GuardedPage&) = delete;
  GuardedPage& operator=(const GuardedPage&) = delete;

  bool usable() const {
    return base_ != nullptr;
  }
  // One past the last accessible byte.
  unsigned char* end() const {
    return base_ + size_;
  }
  std::size_t size() const {
    return size_;
  }

 private:
  unsigned char* base_ = nullptr;
  std::size_t size_ = 0;
};

#endif  // BYTECONV_TESTS_GUARD_PAGE_H
