// SPDX-License-Identifier: MIT
// Throughput of byteconv's bulk members against memcpy/strlen of the same sizes and against the
// hex codecs a user would otherwise pick. Every figure is in binary bytes per second: the bytes
// encoded, or the bytes a text decodes to, so the rows of one kind compare directly.
#include <CUtilHexStr.h>
#include <CUtilHexWcStr.h>
#include <benchmark/benchmark.h>
#include <byteconv.h>

#include "impl/kernels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#if defined(BENCH_HAVE_SODIUM)
#include <sodium.h>
#endif
#if defined(BENCH_HAVE_ABSEIL)
#include <absl/strings/escaping.h>
#endif
#if defined(BENCH_HAVE_OPENSSL)
#include <openssl/crypto.h>
#endif
#if defined(BENCH_HAVE_BOOST)
#include <boost/algorithm/hex.hpp>
#endif

namespace {

// Inputs shared by every benchmark of one size: random bytes, their uppercase hex text in both
// widths, and output buffers large enough for any member.
struct Data {
  explicit Data(std::size_t size) : bytes(size), text(2 * size + 1), wide(2 * size + 1) {
    spaceApart(size);
    std::mt19937 rng(1);
    for (auto& byte : bytes)
      byte = static_cast<unsigned char>(rng());
    CUtilHexStr::fromByteArray(bytes.data(), count(), text.data(), 2 * count());
    CUtilHexWcStr::fromByteArray(bytes.data(), count(), wide.data(), 2 * count());
    textOut.resize(3 * size + 1);
    wideOut.resize(3 * size + 1);
    bytesOut.resize(size + 1);
    copyOut.resize(2 * size + 1);
    spaced.resize(size == 0 ? 0 : 3 * size - 1);
    byteconv_hex_encode(spaced.data(), spaced.size(), bytes.data(), size, BYTECONV_SPACED);
    colons = spaced;
    std::replace(colons.begin(), colons.end(), ' ', ':');
    wideColons.assign(colons.begin(), colons.end());
    for (std::size_t at = 0; at < 2 * size; at += 60) {
      if (at != 0) lines.push_back('\n');
      lines.insert(lines.end(), text.begin() + at, text.begin() + std::min(at + 60, 2 * size));
    }
    std::uniform_int_distribution<std::size_t> width(1, 200);
    for (std::size_t at = 0; at < 2 * size;) {
      const std::size_t end = std::min(at + width(rng), 2 * size);
      ragged.insert(ragged.end(), text.begin() + at, text.begin() + end);
      ragged.push_back('\n');
      at = end;
    }
  }
  int count() const { return static_cast<int>(bytes.size()); }

  // Room after every buffer: the members read whole aligned blocks, up to 384 bytes past a short
  // text's start, and a buffer right after the text would put the bytes a call has just written
  // into the next call's reads, which then wait for the stores (a 12 ns decode of 20 bytes wide
  // where 2.7 ns is the member's own time). Heap blocks of these sizes otherwise sit side by side.
  void spaceApart(std::size_t size) {
    constexpr std::size_t kRoom = 512;
    bytes.reserve(size + kRoom);
    text.reserve(2 * size + kRoom);
    wide.reserve(2 * size + kRoom);
    textOut.reserve(3 * size + kRoom);
    wideOut.reserve(3 * size + kRoom);
    bytesOut.reserve(size + kRoom);
    copyOut.reserve(2 * size + kRoom);
    spaced.reserve(3 * size + kRoom);
    colons.reserve(3 * size + kRoom);
    lines.reserve(3 * size + kRoom);
    ragged.reserve(4 * size + kRoom);
  }

  std::vector<unsigned char> bytes;
  std::vector<char> text;
  std::vector<unsigned short> wide;
  std::vector<char> textOut;
  std::vector<unsigned short> wideOut;
  std::vector<unsigned char> bytesOut;
  std::vector<char> copyOut;
  std::vector<char> spaced;  // "AB CD ...", for the C interface's white-space skipping
  std::vector<char> colons;  // "AB:CD:...", for its skipping of every unit that is no digit
  std::vector<std::uint16_t> wideColons;  // the same in wide units
  std::vector<char> lines;                // the digits in lines of 60
  std::vector<char> ragged;  // the digits in lines of random width, 1 to 200, each with its '\n'
};

Data& dataFor(std::size_t size) {
  static std::vector<std::unique_ptr<Data>> cache;
  for (auto& data : cache) {
    if (data->bytes.size() == size) return *data;
  }
  cache.push_back(std::make_unique<Data>(size));
  return *cache.back();
}

template <class Body>
void run(benchmark::State& state, Body body) {
  Data& data = dataFor(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    body(data);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * data.count());
}

void encodeNarrow(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(
        CUtilHexStr::fromByteArray(d.bytes.data(), d.count(), d.textOut.data(), 2 * d.count()));
  });
}
void encodeWide(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(
        CUtilHexWcStr::fromByteArray(d.bytes.data(), d.count(), d.wideOut.data(), 2 * d.count()));
  });
}
void encodeSpacedNarrow(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(CUtilHexStr::fromByteArrayWithWS(d.bytes.data(), d.count(),
                                                              d.textOut.data(), 2 * d.count()));
  });
}
void encodeSpacedWide(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(CUtilHexWcStr::fromByteArrayWithWS(d.bytes.data(), d.count(),
                                                                d.wideOut.data(), 2 * d.count()));
  });
}
void decodeNarrow(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(CUtilHexStr::toByteArray(d.text.data(), d.bytesOut.data(), d.count()));
  });
}
void decodeWide(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(
        CUtilHexWcStr::toByteArray(d.wide.data(), d.bytesOut.data(), d.count()));
  });
}
void validateNarrow(benchmark::State& state) {
  run(state, [](Data& d) { benchmark::DoNotOptimize(CUtilHexStr::isHexStr(d.text.data())); });
}
void validateWide(benchmark::State& state) {
  run(state, [](Data& d) { benchmark::DoNotOptimize(CUtilHexWcStr::isHexWcStr(d.wide.data())); });
}
void memcpyTwiceSize(benchmark::State& state) {
  run(state, [](Data& d) {
    std::memcpy(d.copyOut.data(), d.text.data(), 2 * d.bytes.size());
    benchmark::DoNotOptimize(d.copyOut.data());
  });
}
void strlenOfText(benchmark::State& state) {
  run(state, [](Data& d) {
    const char* text = d.text.data();
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(std::strlen(text));
  });
}

// The C interface, on the same bytes and texts.
template <unsigned kFlags>
void encodeC(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(byteconv_hex_encode(d.textOut.data(), d.textOut.size(), d.bytes.data(),
                                                 d.bytes.size(), kFlags));
  });
}
// The white-space scan alone, which the decode of the same text runs first.
void checkRaggedC(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(
        byteconv_hex_check(d.ragged.data(), d.ragged.size(), BYTECONV_SKIP_SPACE, nullptr));
  });
}
template <unsigned kFlags, std::vector<char> Data::*kText>
void decodeC(benchmark::State& state) {
  run(state, [](Data& d) {
    const std::vector<char>& text = d.*kText;
    benchmark::DoNotOptimize(byteconv_hex_decode(d.bytesOut.data(), d.bytesOut.size(), text.data(),
                                                 text.size() - (kText == &Data::text), kFlags,
                                                 nullptr));
  });
}

void decodeWideColonsC(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(byteconv_hex_decode16(d.bytesOut.data(), d.bytesOut.size(),
                                                   d.wideColons.data(), d.wideColons.size(),
                                                   BYTECONV_SKIP_NON_DIGITS, nullptr));
  });
}

#if defined(BENCH_HAVE_SODIUM)
void encodeSodium(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(
        sodium_bin2hex(d.textOut.data(), d.textOut.size(), d.bytes.data(), d.bytes.size()));
  });
}
void decodeSodium(benchmark::State& state) {
  run(state, [](Data& d) {
    size_t written = 0;
    benchmark::DoNotOptimize(sodium_hex2bin(d.bytesOut.data(), d.bytesOut.size(), d.text.data(),
                                            2 * d.bytes.size(), nullptr, &written, nullptr));
  });
}
#endif

#if defined(BENCH_HAVE_ABSEIL)
void encodeAbseil(benchmark::State& state) {
  run(state, [](Data& d) {
    const auto* bytes = reinterpret_cast<const char*>(d.bytes.data());
    benchmark::DoNotOptimize(absl::BytesToHexString(absl::string_view(bytes, d.bytes.size())));
  });
}
void decodeAbseil(benchmark::State& state) {  // no validation
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(
        absl::HexStringToBytes(absl::string_view(d.text.data(), 2 * d.bytes.size())));
  });
}
#endif

#if defined(BENCH_HAVE_OPENSSL)
void encodeSpacedOpenssl(benchmark::State& state) {
  run(state, [](Data& d) {
    size_t length = 0;
    benchmark::DoNotOptimize(OPENSSL_buf2hexstr_ex(d.textOut.data(), d.textOut.size(), &length,
                                                   d.bytes.data(), d.bytes.size(), ' '));
  });
}
void decodeOpenssl(benchmark::State& state) {
  run(state, [](Data& d) {
    size_t length = 0;
    benchmark::DoNotOptimize(
        OPENSSL_hexstr2buf_ex(d.bytesOut.data(), d.bytesOut.size(), &length, d.text.data(), '\0'));
  });
}
#endif

#if defined(BENCH_HAVE_BOOST)
void encodeBoost(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(
        boost::algorithm::hex(d.bytes.begin(), d.bytes.end(), d.textOut.data()));
  });
}
void decodeBoost(benchmark::State& state) {
  run(state, [](Data& d) {
    benchmark::DoNotOptimize(boost::algorithm::unhex(
        d.text.data(), d.text.data() + 2 * d.bytes.size(), d.bytesOut.data()));
  });
}
#endif

// Digests and keys (16, 20, 32, 64 bytes), a short record, then sizes in L1, L2/L3 and memory.
// BENCH_SIZES (sizes in bytes, separated by commas) replaces the list, for a closer look.
void sizes(benchmark::internal::Benchmark* benchmark) {
  if (const char* list = std::getenv("BENCH_SIZES")) {
    for (char* end = nullptr; *list != 0; list = *end == ',' ? end + 1 : end) {
      benchmark->Arg(std::strtol(list, &end, 10));
      if (end == list) break;
    }
    return;
  }
  for (long size : {16L, 20L, 32L, 64L, 256L, 4L << 10, 1L << 20, 16L << 20})
    benchmark->Arg(size);
}

#define HEX_BENCHMARK(name, function) BENCHMARK(function)->Name(name)->Apply(sizes)

HEX_BENCHMARK("encode/byteconv", encodeNarrow);
HEX_BENCHMARK("encode/byteconv-wide", encodeWide);
HEX_BENCHMARK("encode/memcpy-2n", memcpyTwiceSize);
HEX_BENCHMARK("encode-spaced/byteconv", encodeSpacedNarrow);
HEX_BENCHMARK("encode-spaced/byteconv-wide", encodeSpacedWide);
HEX_BENCHMARK("decode/byteconv", decodeNarrow);
HEX_BENCHMARK("decode/byteconv-wide", decodeWide);
HEX_BENCHMARK("decode/memcpy-2n", memcpyTwiceSize);
HEX_BENCHMARK("encode/c", encodeC<0>);
HEX_BENCHMARK("encode/c-lower", encodeC<BYTECONV_LOWER>);
HEX_BENCHMARK("encode-spaced/c", encodeC<BYTECONV_SPACED>);
HEX_BENCHMARK("decode/c", (decodeC<0, &Data::text>));
HEX_BENCHMARK("decode/c-skip-space", (decodeC<BYTECONV_SKIP_SPACE, &Data::text>));
HEX_BENCHMARK("decode/c-spaced-text", (decodeC<BYTECONV_SKIP_SPACE, &Data::spaced>));
HEX_BENCHMARK("decode/c-colon-pairs", (decodeC<BYTECONV_SKIP_NON_DIGITS, &Data::colons>));
HEX_BENCHMARK("decode/c-colon-pairs-wide", decodeWideColonsC);
HEX_BENCHMARK("decode/c-60-digit-lines", (decodeC<BYTECONV_SKIP_SPACE, &Data::lines>));
HEX_BENCHMARK("decode/c-random-lines", (decodeC<BYTECONV_SKIP_SPACE, &Data::ragged>));
HEX_BENCHMARK("validate/c-random-lines", checkRaggedC);
HEX_BENCHMARK("validate/byteconv", validateNarrow);
HEX_BENCHMARK("validate/byteconv-wide", validateWide);
HEX_BENCHMARK("validate/strlen", strlenOfText);
#if defined(BENCH_HAVE_SODIUM)
HEX_BENCHMARK("encode/libsodium", encodeSodium);
HEX_BENCHMARK("decode/libsodium", decodeSodium);
#endif
#if defined(BENCH_HAVE_ABSEIL)
HEX_BENCHMARK("encode/abseil", encodeAbseil);
HEX_BENCHMARK("decode/abseil", decodeAbseil);
#endif
#if defined(BENCH_HAVE_OPENSSL)
HEX_BENCHMARK("encode-spaced/openssl", encodeSpacedOpenssl);
HEX_BENCHMARK("decode/openssl", decodeOpenssl);
#endif
#if defined(BENCH_HAVE_BOOST)
HEX_BENCHMARK("encode/boost", encodeBoost);
HEX_BENCHMARK("decode/boost", decodeBoost);
#endif

// Each kernel table the CPU runs, called directly, so that older tables than the members' one
// can be measured on this CPU: "encode/table-avx2" and so on, only where BENCH_TABLES is set.
// The decode scans its text first, as the members do.
void registerTables() {
  namespace kernels = byteconv::kernels;
  if (std::getenv("BENCH_TABLES") == nullptr) return;
  const kernels::KernelList list = kernels::supportedKernels();
  for (std::size_t at = 0; at < list.count; ++at) {
    const kernels::Kernels* table = list.tables[at];
    const std::string name = std::string("/table-") + table->name;
    benchmark::RegisterBenchmark(("encode" + name).c_str(), [table](benchmark::State& state) {
      run(state,
          [table](Data& d) { table->encode(d.bytes.data(), d.bytes.size(), d.textOut.data()); });
    })->Apply(sizes);
    benchmark::RegisterBenchmark(("encode" + name + "-wide").c_str(), [table](
                                                                          benchmark::State& state) {
      run(state, [table](Data& d) {
        table->encodeWide(d.bytes.data(), d.bytes.size(), d.wideOut.data());
      });
    })->Apply(sizes);
    benchmark::RegisterBenchmark(("decode" + name).c_str(), [table](benchmark::State& state) {
      run(state, [table](Data& d) {
        std::size_t length = 0;
        if (table->scan(d.text.data(), length))
          table->decode(d.text.data(), length / 2, d.bytesOut.data());
        benchmark::DoNotOptimize(length);
      });
    })->Apply(sizes);
    benchmark::RegisterBenchmark(("validate" + name).c_str(), [table](benchmark::State& state) {
      run(state, [table](Data& d) {
        std::size_t length = 0;
        benchmark::DoNotOptimize(table->scan(d.text.data(), length));
      });
    })->Apply(sizes);
    // The decode's second pass alone, and the C interface's search of the same text.
    benchmark::RegisterBenchmark(("decode-pass" + name).c_str(), [table](benchmark::State& state) {
      run(state,
          [table](Data& d) { table->decode(d.text.data(), d.bytes.size(), d.bytesOut.data()); });
    })->Apply(sizes);
    benchmark::RegisterBenchmark(("find" + name).c_str(), [table](benchmark::State& state) {
      run(state, [table](Data& d) {
        benchmark::DoNotOptimize(table->findNotDigit(d.text.data(), 2 * d.bytes.size()));
      });
    })->Apply(sizes);
  }
}

}  // namespace

int main(int argc, char** argv) {
#if defined(BENCH_HAVE_SODIUM)
  if (sodium_init() < 0) return 1;
#endif
  benchmark::Initialize(&argc, argv);
  registerTables();
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
