// SPDX-License-Identifier: MIT
// The running CPU's features as the tests find them on their own, with the cpuid instruction and
// the operating system's register-state mask, never through the library's query, and the
// implementations such a CPU runs by what their build flags enable: what the library's registry
// is checked against.
#ifndef BYTECONV_TESTS_CPU_FEATURES_H
#define BYTECONV_TESTS_CPU_FEATURES_H

#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define BYTECONV_TESTS_X86 1
#endif

namespace cpu {

struct Features {
  bool sse2 = false, sse3 = false, ssse3 = false, sse41 = false, sse42 = false, popcnt = false;
  bool avx = false, avx2 = false, fma = false, f16c = false;  // the system saves the YMM state
  bool bmi1 = false, bmi2 = false;
  bool avx512f = false, avx512bw = false, avx512vbmi = false, avx512vbmi2 = false;  // and ZMM
};

#if defined(BYTECONV_TESTS_X86)

// XCR0 through the raw instruction, so that no compiler flag for XSAVE is needed.
inline unsigned long long extendedControlRegister0() {
  unsigned low = 0, high = 0;
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(low), "=d"(high) : "c"(0));
  return static_cast<unsigned long long>(high) << 32 | low;
}

inline bool bit(unsigned word, unsigned at) {
  return (word >> at & 1) != 0;
}

inline Features features() {
  Features found;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return found;
  found.sse2 = bit(edx, 26);
  found.sse3 = bit(ecx, 0);
  found.ssse3 = bit(ecx, 9);
  found.sse41 = bit(ecx, 19);
  found.sse42 = bit(ecx, 20);
  found.popcnt = bit(ecx, 23);
  const bool ymm = bit(ecx, 27) && (extendedControlRegister0() & 6) == 6;
  const bool zmm = ymm && (extendedControlRegister0() & 0xE6) == 0xE6;
  found.avx = ymm && bit(ecx, 28);
  found.fma = found.avx && bit(ecx, 12);
  found.f16c = found.avx && bit(ecx, 29);
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return found;
  found.avx2 = found.avx && bit(ebx, 5);
  found.bmi1 = bit(ebx, 3);
  found.bmi2 = bit(ebx, 8);
  found.avx512f = zmm && bit(ebx, 16);
  found.avx512bw = zmm && bit(ebx, 30);
  found.avx512vbmi = zmm && bit(ecx, 1);
  found.avx512vbmi2 = zmm && bit(ecx, 6);
  return found;
}

#else

inline Features features() {
  return {};
}

#endif

// What each implementation's build flags let the compiler use, written out here apart from the
// library's own list: -msse4.1 -mssse3; -mavx2 (which brings SSE4.2 and POPCNT); the AVX-512 set
// with BMI1, BMI2 and POPCNT (with clang, FMA and F16C too).
inline bool runsSse41(const Features& f) {
  return f.sse2 && f.sse3 && f.ssse3 && f.sse41;
}
inline bool runsAvx2(const Features& f) {
  return runsSse41(f) && f.sse42 && f.popcnt && f.avx && f.avx2;
}
inline bool runsAvx512(const Features& f) {
  return runsAvx2(f) && f.bmi1 && f.bmi2 && f.fma && f.f16c && f.avx512f && f.avx512bw &&
         f.avx512vbmi && f.avx512vbmi2;
}

// The implementations this build holds that the CPU runs, oldest first.
inline std::vector<std::string> runnableImplementations() {
  std::vector<std::string> names{"scalar"};
#if defined(BYTECONV_TESTS_X86)
  const Features cpu = features();
#if defined(__x86_64__)
  names.push_back("sse2");
#endif
  if (runsSse41(cpu)) names.push_back("sse4.1");
  if (runsAvx2(cpu)) names.push_back("avx2");
#if defined(__x86_64__)
  if (runsAvx512(cpu)) names.push_back("avx512");
#endif
#elif defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  names.push_back("neon");
#endif
  return names;
}

// The kernel tables this build has that the CPU can run, in the order the library lists them
// (fastest last): the scalar definition, which the SSE2 implementation's long inputs take too; NEON
// on 64-bit Arm, unless the build takes only the scalar path (`baselineInBuild`); on x86, SSE4.1,
// AVX2 and AVX-512.
inline std::vector<std::string> expectedKernels(bool baselineInBuild) {
  std::vector<std::string> names;
  for (const std::string& name : runnableImplementations()) {
    if (name == "neon" && !baselineInBuild) continue;
    if (name != "sse2") names.push_back(name);
  }
  return names;
}

// The table of the implementation the library takes on this CPU: the last of them.
inline std::string bestKernel(bool baselineInBuild) {
  const std::vector<std::string> tables = expectedKernels(baselineInBuild);
  return tables.back();
}

}  // namespace cpu

#endif  // BYTECONV_TESTS_CPU_FEATURES_H
