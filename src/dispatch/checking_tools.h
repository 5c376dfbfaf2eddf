// SPDX-License-Identifier: MIT
// Whether the process runs under a valgrind tool that checks each access: memcheck, which cannot
// tell that the scan's whole-block reads are safe (they leave the text's allocation, never its
// page) and reports each one, or helgrind and DRD, which may see them race with another thread's
// writes beside the text. Under those the scan reads unit by unit. valgrind's counting tools
// (callgrind, cachegrind) see the native path, so the instruction counts they give are those of
// a native run, plus the few of the tool queries. Natively one query runs, a few register
// instructions, and no library is needed. On x86-64 Linux the queries are written out here, so a
// library built where valgrind's headers are missing still asks; elsewhere valgrind.h answers,
// where it is found, for every tool alike, and builds without it (the Windows cross build) never
// ask.
#ifndef BYTECONV_KERNELS_CHECKING_TOOLS_H
#define BYTECONV_KERNELS_CHECKING_TOOLS_H

#if defined(__linux__) && defined(__x86_64__) && !defined(__ILP32__)
#define BYTECONV_VALGRIND_REQUESTS_AMD64 1
#elif defined(__has_include)
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define BYTECONV_HAVE_VALGRIND_H 1
#endif
#endif

#include "dispatch/registry.h"  // BYTECONV_BEFORE_CONSTRUCTORS: a resolver asks too

namespace byteconv::kernels {

#if defined(BYTECONV_VALGRIND_REQUESTS_AMD64)

// One valgrind client request without arguments: its answer, or `kFallback` natively and under a
// tool that does not know it. valgrind.h's request sequence for amd64, with the request words in
// read-only memory instead of volatile stack stores: natively only the register rotations of
// its preamble run. They turn %rdi full circle; its value is put back from a copy, so whatever
// the caller keeps in %rdi (the text, often) does not wait for them.
template <unsigned long kRequest, unsigned long kFallback>
BYTECONV_BEFORE_CONSTRUCTORS inline unsigned long askValgrind() noexcept {
  static const unsigned long request[6] = {kRequest, 0, 0, 0, 0, 0};
  unsigned long result = kFallback;
  __asm__ volatile(
      "movq %%rdi, %%r11\n\t"
      "rolq $3, %%rdi\n\trolq $13, %%rdi\n\trolq $61, %%rdi\n\trolq $51, %%rdi\n\t"
      "xchgq %%rbx,%%rbx\n\t"
      "movq %%r11, %%rdi"
      : "=d"(result)
      : "a"(&request[0]), "m"(request), "0"(result)
      : "cc", "r11");
  return result;
}

// The request numbers, fixed by valgrind's ABI: the core's RUNNING_ON_VALGRIND; memcheck's
// CHECK_MEM_IS_ADDRESSABLE and helgrind's GET_ABITS, asked about no bytes at all (both answer 0);
// DRD's GET_VALGRIND_THREAD_ID (never 0). A tool's code is in the top half of its numbers.
BYTECONV_BEFORE_CONSTRUCTORS inline bool runningUnderAccessChecker() noexcept {
  if (askValgrind<0x1001, 0>() == 0) return false;
  return askValgrind<0x4D430000 + 4, 1>() == 0 || askValgrind<0x48470000 + 256 + 46, 1>() == 0 ||
         askValgrind<0x44520000, 0>() != 0;
}

#elif defined(BYTECONV_HAVE_VALGRIND_H)

BYTECONV_BEFORE_CONSTRUCTORS inline bool runningUnderAccessChecker() noexcept {
  return RUNNING_ON_VALGRIND != 0;
}

#else

BYTECONV_BEFORE_CONSTRUCTORS inline bool runningUnderAccessChecker() noexcept {
  return false;
}

#endif

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_CHECKING_TOOLS_H
