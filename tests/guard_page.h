// SPDX-License-Identifier: MIT
// One accessible page between two inaccessible ones: a read or write one unit past its end, or one
// unit before its start, faults.
#ifndef BYTECONV_TESTS_GUARD_PAGE_H
#define BYTECONV_TESTS_GUARD_PAGE_H

#include <cstddef>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

class GuardedPage {
 public:
  GuardedPage() {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    size_ = info.dwPageSize;
    auto* memory = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, 3 * size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (memory == nullptr) return;
    DWORD old;
    VirtualProtect(memory, size_, PAGE_NOACCESS, &old);
    VirtualProtect(memory + 2 * size_, size_, PAGE_NOACCESS, &old);
    base_ = memory + size_;
#else
    size_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* memory =
        mmap(nullptr, 3 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return;
    auto* pages = static_cast<unsigned char*>(memory);
    mprotect(pages, size_, PROT_NONE);
    mprotect(pages + 2 * size_, size_, PROT_NONE);
    base_ = pages + size_;
#endif
  }
  ~GuardedPage() {
    if (base_ == nullptr) return;
#if defined(_WIN32)
    VirtualFree(base_ - size_, 0, MEM_RELEASE);
#else
    munmap(base_ - size_, 3 * size_);
#endif
  }
  GuardedPage(const GuardedPage&) = delete;
  GuardedPage& operator=(const GuardedPage&) = delete;

  bool usable() const {
    return base_ != nullptr;
  }
  // The first accessible byte.
  unsigned char* begin() const {
    return base_;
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
