// SPDX-License-Identifier: MIT
// The running CPU's features as the tests find them on their own, with the cpuid instruction and
// the operating system's register-state mask, never through the library's query: what the
// library's choice of kernels is checked against.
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
  bool sse41 = false;
  bool ssse3 = false;
  bool avx2 = false;         // and the operating system saves the YMM registers
  bool avx512Vbmi2 = false;  // BW, VBMI2, BMI2 and POPCNT; the operating system saves the ZMM state
  bool avx512Vbmi = false;   // F, BW, VBMI, BMI1 and BMI2; the system saves the ZMM state
};

#if defined(BYTECONV_TESTS_X86)

// XCR0 through the raw instruction, so that no compiler flag for XSAVE is needed.
inline unsigned long long extendedControlRegister0() {
  unsigned low = 0, high = 0;
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(low), "=d"(high) : "c"(0));
  return static_cast<unsigned long long>(high) << 32 | low;
}

inline Features features() {
  Features found;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return found;
  found.ssse3 = (ecx >> 9 & 1) != 0;
  found.sse41 = (ecx >> 19 & 1) != 0;
  const bool popcnt = (ecx >> 23 & 1) != 0;
  const bool osSavesYmm =
      (ecx >> 27 & 1) != 0 && (ecx >> 28 & 1) != 0 && (extendedControlRegister0() & 6) == 6;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return found;
  found.avx2 = osSavesYmm && (ebx >> 5 & 1) != 0;
  const bool osSavesZmm = osSavesYmm && (extendedControlRegister0() & 0xE6) == 0xE6;
  // The AVX-512 table is built for BMI2 and POPCNT too.
  const bool bitTools = popcnt && (ebx >> 8 & 1) != 0;
  found.avx512Vbmi2 =
      osSavesZmm && bitTools && (ebx >> 16 & 1) != 0 && (ebx >> 30 & 1) != 0 && (ecx >> 6 & 1) != 0;
  found.avx512Vbmi = osSavesZmm && (ebx >> 3 & 1) != 0 && (ebx >> 8 & 1) != 0 &&
                     (ebx >> 16 & 1) != 0 && (ebx >> 30 & 1) != 0 && (ecx >> 1 & 1) != 0;
  return found;
}

#else

inline Features features() {
  return {};
}

#endif

// The kernel tables this build has that the CPU can run, in the order the library lists them
// (fastest last): the scalar definition; the baseline's own table, SSE2 on x86-64 or NEON on
// 64-bit Arm, unless the build takes only the scalar path (`baselineInBuild`); on x86, SSE4.1
// with SSSE3, and AVX2, which also needs those two.
inline std::vector<std::string> expectedKernels(bool baselineInBuild) {
  const Features cpu = features();
  std::vector<std::string> names{"scalar"};
#if defined(BYTECONV_TESTS_X86)
  if (baselineInBuild) names.push_back("sse2");
  if (cpu.sse41 && cpu.ssse3) names.push_back("sse4.1");
  if (cpu.avx2 && cpu.sse41 && cpu.ssse3) names.push_back("avx2");
#elif defined(__aarch64__)
  if (baselineInBuild) names.push_back("neon");
  (void)cpu;
#else
  (void)baselineInBuild;
  (void)cpu;
#endif
  return names;
}

// The table the members take for long inputs on this CPU: on x86 the widest one the CPU has
// beyond the SSE2 baseline (which serves short inputs only), elsewhere the baseline's.
inline std::string bestKernel(bool baselineInBuild) {
#if defined(BYTECONV_TESTS_X86)
  (void)baselineInBuild;
  const Features cpu = features();
  if (cpu.avx2 && cpu.sse41 && cpu.ssse3) return "avx2";
  if (cpu.sse41 && cpu.ssse3) return "sse4.1";
  return "scalar";
#else
  return baselineInBuild ? expectedKernels(true).back() : "scalar";
#endif
}

// The table the C interface takes on this CPU: the members' best, or on 64-bit x86 the AVX-512
// one where the CPU has AVX2 too (which a virtual CPU may hide).
inline std::string bestTextKernel() {
#if defined(__x86_64__)
  const Features cpu = features();
  if (cpu.avx512Vbmi2 && bestKernel(true) == "avx2") return "avx512";
#endif
  return bestKernel(true);
}

}  // namespace cpu

#endif  // BYTECONV_TESTS_CPU_FEATURES_H
