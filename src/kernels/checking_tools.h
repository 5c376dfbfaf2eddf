// Whether the process runs under valgrind's memcheck, which cannot tell that the scan's
// whole-block reads are safe: those reads leave the text's allocation (never its page) and
// memcheck reports each one. Under memcheck the scan therefore reads unit by unit. valgrind's
// other tools (callgrind, cachegrind) check no addresses and see the native path, so the
// instruction counts they give are those of a native run. The query is a few register
// instructions natively and needs no library. On x86-64 Linux it is written out here, so a
// library built where valgrind's headers are missing still asks; elsewhere it comes from
// memcheck.h where that is found, and builds without it (the Windows cross build) never ask.
#ifndef BYTECONV_KERNELS_CHECKING_TOOLS_H
#define BYTECONV_KERNELS_CHECKING_TOOLS_H

#if defined(__linux__) && defined(__x86_64__) && !defined(__ILP32__)
#define BYTECONV_MEMCHECK_REQUEST_AMD64 1
#elif defined(__has_include)
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#define BYTECONV_HAVE_MEMCHECK_H 1
#endif
#endif

namespace byteconv::kernels {

// Asks memcheck whether no bytes at all are addressable: memcheck answers 0 (they are), while a
// native run and every other tool leave the request's default, 1, in place.
inline bool runningUnderMemcheck() noexcept {
#if defined(BYTECONV_MEMCHECK_REQUEST_AMD64)
  // valgrind.h's client request for amd64, with its request words in read-only memory instead
  // of volatile stack stores: natively only the register rotations of the request preamble run.
  // They turn %rdi full circle; its value is put back from a copy, so whatever the caller keeps
  // in %rdi (the text, often) does not wait for them. The request number is memcheck's
  // CHECK_MEM_IS_ADDRESSABLE, its tool code 'M' 'C' in the top half.
  constexpr unsigned long kCheckMemIsAddressable = 0x4D430000 + 4;
  static const unsigned long request[6] = {kCheckMemIsAddressable, 0, 0, 0, 0, 0};
  unsigned long result = 1;
  __asm__ volatile(
      "movq %%rdi, %%r11\n\t"
      "rolq $3, %%rdi\n\trolq $13, %%rdi\n\trolq $61, %%rdi\n\trolq $51, %%rdi\n\t"
      "xchgq %%rbx,%%rbx\n\t"
      "movq %%r11, %%rdi"
      : "=d"(result)
      : "a"(&request[0]), "m"(request), "0"(result)
      : "cc", "r11");
  return result == 0;
#elif defined(BYTECONV_HAVE_MEMCHECK_H)
  return VALGRIND_DO_CLIENT_REQUEST_EXPR(1, VG_USERREQ__CHECK_MEM_IS_ADDRESSABLE, 0, 0, 0, 0, 0) ==
         0;
#else
  return false;
#endif
}

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_CHECKING_TOOLS_H
