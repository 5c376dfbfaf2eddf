// Whether the process runs under valgrind, whose memcheck cannot tell that the scan's whole-block
// reads are safe: those reads leave the text's allocation (never its page) and memcheck reports
// each one. Under valgrind the scan therefore reads unit by unit. The query is a few register
// instructions natively and needs no library; builds without valgrind's header (the Windows
// cross build) never take the branch.
#ifndef BYTECONV_KERNELS_CHECKING_TOOLS_H
#define BYTECONV_KERNELS_CHECKING_TOOLS_H

#if defined(__has_include)
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define BYTECONV_HAVE_VALGRIND_H 1
#endif
#endif

namespace byteconv::kernels {

inline bool runningOnValgrind() noexcept {
#if defined(BYTECONV_HAVE_VALGRIND_H) && defined(__linux__) && defined(__x86_64__) && \
    !defined(__ILP32__)
  // valgrind.h's RUNNING_ON_VALGRIND with its request words in read-only memory instead of
  // volatile stack stores: natively only the register rotations of the request preamble run.
  // They turn %rdi full circle; its value is put back from a copy, so whatever the caller keeps
  // in %rdi (the text, often) does not wait for them.
  static const unsigned long request[6] = {VG_USERREQ__RUNNING_ON_VALGRIND, 0, 0, 0, 0, 0};
  unsigned long result = 0;
  __asm__ volatile("movq %%rdi, %%r11\n\t" __SPECIAL_INSTRUCTION_PREAMBLE
                   "xchgq %%rbx,%%rbx\n\t"
                   "movq %%r11, %%rdi"
                   : "=d"(result)
                   : "a"(&request[0]), "m"(request), "0"(result)
                   : "cc", "r11");
  return result != 0;
#elif defined(BYTECONV_HAVE_VALGRIND_H)
  return RUNNING_ON_VALGRIND != 0;
#else
  return false;
#endif
}

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_CHECKING_TOOLS_H
