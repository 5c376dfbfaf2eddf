// toByteArray, both widths, on any text with fuzzed capacities and null pointers: results against
// the scalar scan, every byte of the array (guards included) against the scalar decoder, nothing
// written when refused, and every vector kernel against the scalar one.
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>

#include <algorithm>

#include "fuzz_support.h"

namespace {

using fuzz::Wide;

int decode(const char* text, unsigned char* b, int cap) {
  return CUtilHexStr::toByteArray(text, b, cap);
}
int decode(const Wide* text, unsigned char* b, int cap) {
  return CUtilHexWcStr::toByteArray(text, b, cap);
}

template <class Unit>
void checkDecode(const std::vector<Unit>& storage, int capacity, bool nullText, bool nullBytes) {
  const Unit* text = storage.data();
  std::size_t length = 0;
  const bool hex = byteconv::kernels::scanOf(fuzz::scalar(), text)(text, length);
  const bool refused = nullText || !hex || nullBytes || capacity < 0;
  const std::size_t pairs = refused ? 0 : std::min(length / 2, static_cast<std::size_t>(capacity));

  GuardedBuffer<unsigned char> out(pairs);
  const int result = decode(nullText ? nullptr : text, nullBytes ? nullptr : out.data(), capacity);
  if (refused) {
    fuzz::check(result == -1, "refused decode returned a count");
    fuzz::check(out.untouched(), "refused decode wrote");
  } else {
    fuzz::check(result == static_cast<int>(pairs), "decode returned the wrong count");
    GuardedBuffer<unsigned char> expected(pairs);
    byteconv::kernels::decodeOf(fuzz::scalar(), text)(text, pairs, expected.data());
    fuzz::check(out.sameAs(expected), "decode differs from the scalar kernel");
  }

  for (const fuzz::Kernels* kernel : fuzz::vectorKernels()) {
    std::size_t vectorLength = 0;
    const bool vectorHex = byteconv::kernels::scanOf(*kernel, text)(text, vectorLength);
    fuzz::check(vectorHex == hex && (!hex || vectorLength == length),
                "vector scan differs from the scalar scan");
    if (!hex) continue;
    GuardedBuffer<unsigned char> expected(length / 2), actual(length / 2);
    byteconv::kernels::decodeOf(fuzz::scalar(), text)(text, length / 2, expected.data());
    byteconv::kernels::decodeOf(*kernel, text)(text, length / 2, actual.data());
    fuzz::check(actual.sameAs(expected), "vector decode differs from the scalar kernel");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int capacity = fuzz::takeInt(data, size);
  const std::uint8_t flags = size > 0 ? data[0] : 0;
  if (size > 0) ++data, --size;
  const bool nullText = flags & 1, nullBytes = flags & 2;
  checkDecode(fuzz::narrowText(data, size), capacity, nullText, nullBytes);
  checkDecode(fuzz::wideText(data, size), capacity, nullText, nullBytes);
  return 0;
}
