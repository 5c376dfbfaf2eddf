// SPDX-License-Identifier: MIT
// fromByteArray and fromByteArrayWithWS, both widths, with fuzzed counts, capacities and null
// pointers: results against the argument rules, every output unit (guards included) against the
// scalar kernel and a plain model, every vector kernel against the scalar one, and the round trip
// back through every decoder.
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>

#include <algorithm>
#include <string>

#include "fuzz_support.h"

namespace {

// The members under test: the bound ones, or those of `variant` where it is set.
const fuzz::Variant* variant = nullptr;

using fuzz::Wide;

int encode(const unsigned char* b, int n, char* out, int cap, bool spaced) {
  if (variant != nullptr)
    return spaced ? variant->fromByteArrayWithWS(b, n, out, cap)
                  : variant->fromByteArray(b, n, out, cap);
  return spaced ? CUtilHexStr::fromByteArrayWithWS(b, n, out, cap)
                : CUtilHexStr::fromByteArray(b, n, out, cap);
}
int encode(const unsigned char* b, int n, Wide* out, int cap, bool spaced) {
  if (variant != nullptr) {
    return spaced ? variant->fromByteArrayWithWSWide(b, n, out, cap)
                  : variant->fromByteArrayWide(b, n, out, cap);
  }
  return spaced ? CUtilHexWcStr::fromByteArrayWithWS(b, n, out, cap)
                : CUtilHexWcStr::fromByteArray(b, n, out, cap);
}
int decode(const char* text, unsigned char* b, int cap) {
  return CUtilHexStr::toByteArray(text, b, cap);
}
int decode(const Wide* text, unsigned char* b, int cap) {
  return CUtilHexWcStr::toByteArray(text, b, cap);
}

template <class Unit>
void kernelEncode(const fuzz::Kernels& kernel, const unsigned char* bytes, std::size_t n, Unit* out,
                  bool spaced) {
  if (spaced) {
    byteconv::kernels::encodeSpacedOf(kernel, out)(bytes, n, out);
  } else {
    byteconv::kernels::encodeOf(kernel, out)(bytes, n, out);
  }
}

// The text of the bytes' first n, written out plainly: computed once per input and form, and
// held against both widths.
std::string modelText(const unsigned char* bytes, std::size_t n, bool spaced) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text(n == 0 ? 0 : (spaced ? 3 : 2) * n - (spaced ? 1 : 0), ' ');
  for (std::size_t i = 0; i < n; ++i) {
    text[(spaced ? 3 : 2) * i] = digits[bytes[i] >> 4];
    text[(spaced ? 3 : 2) * i + 1] = digits[bytes[i] & 15];
  }
  return text;
}

template <class Unit>
void checkRoundTrip(const Unit* text, const unsigned char* bytes, std::size_t n) {
  std::vector<unsigned char> back(n + 1, 0xA5);
  fuzz::check(decode(text, back.data(), static_cast<int>(n)) == static_cast<int>(n),
              "round trip decoded another count");
  fuzz::check(std::equal(bytes, bytes + n, back.begin()) && back[n] == 0xA5,
              "round trip changed the bytes");
  for (const fuzz::Kernels* kernel : fuzz::vectorKernels()) {
    std::fill(back.begin(), back.end(), 0xA5);
    byteconv::kernels::decodeOf(*kernel, text)(text, n, back.data());
    fuzz::check(std::equal(bytes, bytes + n, back.begin()) && back[n] == 0xA5,
                "vector round trip changed the bytes");
  }
}

// The bytes a call with these arguments converts, or -1 when it is refused.
long bytesConverted(int count, int capacity, bool nullBytes, bool nullOutput) {
  if ((nullBytes && count != 0) || nullOutput || count < 0 || capacity < 0) return -1;
  return std::min(count, capacity / 2);
}

template <class Unit>
void checkEncode(const unsigned char* bytes, int count, int capacity, bool nullBytes,
                 bool nullOutput, bool spaced, const std::string& model) {
  const long converted = bytesConverted(count, capacity, nullBytes, nullOutput);
  const bool refused = converted < 0;
  const std::size_t n = refused ? 0 : static_cast<std::size_t>(converted);
  const std::size_t units = spaced ? std::max<std::size_t>(3 * n, 1) : 2 * n + 1;
  GuardedBuffer<Unit> out(units);
  const int result = encode(nullBytes ? nullptr : bytes, count, nullOutput ? nullptr : out.data(),
                            capacity, spaced);
  if (refused) {
    fuzz::check(result == -1, "refused encode returned a count");
    fuzz::check(out.untouched(), "refused encode wrote");
    return;
  }
  fuzz::check(result == static_cast<int>(2 * n), "encode returned the wrong count");
  GuardedBuffer<Unit> expected(units);
  kernelEncode(fuzz::scalar(), bytes, n, expected.data(), spaced);
  fuzz::check(out.sameAs(expected), "encode differs from the scalar kernel");
  for (std::size_t i = 0; i <= model.size(); ++i) {
    fuzz::check(out.data()[i] == static_cast<Unit>(model.c_str()[i]), "encode differs from model");
  }
  for (const fuzz::Kernels* kernel : fuzz::vectorKernels()) {
    GuardedBuffer<Unit> vector(units);
    kernelEncode(*kernel, bytes, n, vector.data(), spaced);
    fuzz::check(vector.sameAs(expected), "vector encode differs from the scalar kernel");
  }
  if (!spaced) checkRoundTrip(static_cast<const Unit*>(out.data()), bytes, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int count = fuzz::takeInt(data, size);
  const int capacity = fuzz::takeInt(data, size);
  const std::uint8_t flags = size > 0 ? data[0] : 0;
  if (size > 0) ++data, --size;
  // Counts past the input would make the member read past it, which is the caller's fault.
  if (count > 0 && static_cast<std::size_t>(count) > size) count = static_cast<int>(size);
  const bool nullBytes = flags & 1, nullOutput = flags & 2;
  const long converted = bytesConverted(count, capacity, nullBytes, nullOutput);
  for (bool spaced : {false, true}) {
    const std::string model =
        modelText(data, converted < 0 ? 0 : static_cast<std::size_t>(converted), spaced);
    checkEncode<char>(data, count, capacity, nullBytes, nullOutput, spaced, model);
    checkEncode<Wide>(data, count, capacity, nullBytes, nullOutput, spaced, model);
    variant = fuzz::variantFor(size);
    if (variant != nullptr) {
      checkEncode<char>(data, count, capacity, nullBytes, nullOutput, spaced, model);
      checkEncode<Wide>(data, count, capacity, nullBytes, nullOutput, spaced, model);
    }
    variant = nullptr;
  }
  return 0;
}
