// SPDX-License-Identifier: MIT
// The bulk hex kernels behind the public members, one table per instruction set.
//
// Every table computes exactly what the scalar definition (scalar.h) computes; vector tables
// only do it faster. Kernels trust their arguments: the members have checked pointers and sizes.
//   encode:        2n digits of n bytes and a terminator (2n + 1 units)
//   encodeSpaced:  pairs separated by one space and a terminator (3n units, 1 when n is 0)
//   scan:          true when the text is a hex string, and then its length; reads only the
//                  aligned blocks that hold the text's units, so never past a page it touches
//   decode:        n pairs of an already scanned hex string into n bytes
#ifndef BYTECONV_KERNELS_KERNELS_H
#define BYTECONV_KERNELS_KERNELS_H

#include <cstddef>

#include "dispatch/registry.h"

namespace byteconv::kernels {

using Wide = unsigned short;

struct Kernels {
  const char* name;
  void (*encode)(const unsigned char* bytes, std::size_t count, char* out);
  void (*encodeWide)(const unsigned char* bytes, std::size_t count, Wide* out);
  void (*encodeSpaced)(const unsigned char* bytes, std::size_t count, char* out);
  void (*encodeSpacedWide)(const unsigned char* bytes, std::size_t count, Wide* out);
  bool (*scan)(const char* text, std::size_t& length);
  bool (*scanWide)(const Wide* text, std::size_t& length);
  void (*decode)(const char* digits, std::size_t pairs, unsigned char* out);
  void (*decodeWide)(const Wide* digits, std::size_t pairs, unsigned char* out);
};

// The scalar definition; also the head and tail code of the vector kernels.
const Kernels& scalarKernels() noexcept;
// Its scans, for the vector scans to hand a text to in one jump.
bool scalarScan(const char* text, std::size_t& length) noexcept;
bool scalarScan(const Wide* text, std::size_t& length) noexcept;

// NEON is part of every 64-bit Arm CPU (little-endian, the byte order its kernels store in).
#if defined(__aarch64__) && defined(__ARM_NEON) && defined(__ORDER_LITTLE_ENDIAN__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && !defined(BYTECONV_ONLY_SCALAR)
#define BYTECONV_NEON_BASELINE 1
#endif

// Vector tables, or null where the build target has none. Callers check the CPU first, except
// for the SSE2 and NEON tables, which are there exactly when the target's baseline has them.
const Kernels* neonKernels() noexcept;
const Kernels* sse41Kernels() noexcept;
const Kernels* avx2Kernels() noexcept;

// Tables of one kind, fastest last.
template <class Table>
struct TableList {
  const Table* tables[dispatch::kImplementations];
  std::size_t count;
};
// The distinct tables that `tableOf` gives for the implementations a CPU with `cpu` runs, in the
// registry's order; null ones left out.
template <class Table, class TableOf>
TableList<Table> tablesOn(dispatch::Features cpu, TableOf tableOf) {
  const dispatch::ImplementationList runnable = dispatch::runnableOn(cpu);
  TableList<Table> list{{}, 0};
  for (std::size_t at = 0; at < runnable.count; ++at) {
    const Table* table = tableOf(runnable.items[at]);
    if (table != nullptr && (list.count == 0 || list.tables[list.count - 1] != table))
      list.tables[list.count++] = table;
  }
  return list;
}
using KernelList = TableList<Kernels>;
// Every table the running CPU can execute, fastest last, and the one the members use for long
// inputs: both as the registry (dispatch/registry.h) finds them.
KernelList supportedKernels() noexcept;
const Kernels& chosenKernels() noexcept;

#if defined(BYTECONV_X86_KERNELS)

// The AVX2 table's scan and decode, which the AVX2 and AVX-512 variants call directly for long
// texts.
bool scanAvx2(const char* text, std::size_t& length) noexcept;
bool scanAvx2(const Wide* text, std::size_t& length) noexcept;
void decodeAvx2(const char* digits, std::size_t pairs, unsigned char* out) noexcept;
void decodeAvx2(const Wide* digits, std::size_t pairs, unsigned char* out) noexcept;

#endif

// The fields of a table for one text unit, so width-generic code can pick them by type. They
// have internal linkage: each source file, whatever instruction set it is built for, keeps its
// own copy, so the linker never hands code built for one instruction set to another.
static inline auto encodeOf(const Kernels& k, char*) {
  return k.encode;
}
static inline auto encodeOf(const Kernels& k, Wide*) {
  return k.encodeWide;
}
static inline auto encodeSpacedOf(const Kernels& k, char*) {
  return k.encodeSpaced;
}
static inline auto encodeSpacedOf(const Kernels& k, Wide*) {
  return k.encodeSpacedWide;
}
static inline auto scanOf(const Kernels& k, const char*) {
  return k.scan;
}
static inline auto scanOf(const Kernels& k, const Wide*) {
  return k.scanWide;
}
static inline auto decodeOf(const Kernels& k, const char*) {
  return k.decode;
}
static inline auto decodeOf(const Kernels& k, const Wide*) {
  return k.decodeWide;
}

}  // namespace byteconv::kernels

#endif  // BYTECONV_KERNELS_KERNELS_H
