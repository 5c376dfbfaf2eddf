// SPDX-License-Identifier: MIT
// A stand-in for libFuzzer where it cannot run (a cross build under an emulator): hands the fuzz
// target every file of its corpus, then inputs made from them by random edits, for a bounded time.
// The target aborts on the first failed check, naming it; the seed printed first and the input's
// number make the run repeatable.
//   fuzz_TARGET SECONDS SEED CORPUS_DIR
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Input = std::vector<std::uint8_t>;

std::vector<Input> readCorpus(const std::filesystem::path& folder) {
  std::vector<Input> corpus;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream file(entry.path(), std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return corpus;
}

// Hex digits mostly, so that edits reach valid texts and the vector loops, and now and then the
// units that end or spoil a text (0xFE starts a whole wide unit in the targets' wide texts).
std::uint8_t randomUnit(std::mt19937& rng) {
  static const char digits[] = "0123456789abcdefABCDEF";
  static const std::uint8_t spoilers[] = {0, ' ', 'g', 'G', '/', ':', '@', '`', 0x80, 0xFE, 0xFF};
  const unsigned pick = rng() % 16;
  if (pick < 13) return static_cast<std::uint8_t>(digits[rng() % 22]);
  if (pick < 15) return spoilers[rng() % sizeof spoilers];
  return static_cast<std::uint8_t>(rng());
}

// One to eight edits of a corpus input: a unit replaced, a run of units inserted, a range removed.
Input edited(Input input, std::mt19937& rng) {
  for (unsigned edits = 1 + rng() % 8; edits > 0; --edits) {
    const std::size_t at = input.empty() ? 0 : rng() % (input.size() + 1);
    switch (rng() % 3) {
      case 0:
        if (at < input.size()) input[at] = randomUnit(rng);
        break;
      case 1: {
        Input run(rng() % 300);
        for (auto& unit : run)
          unit = randomUnit(rng);
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        break;
      }
      default:
        input.erase(
            input.begin() + static_cast<std::ptrdiff_t>(at),
            input.begin() + static_cast<std::ptrdiff_t>(std::min(input.size(), at + rng() % 64)));
    }
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SECONDS SEED CORPUS_DIR\n", argv[0]);
    return 2;
  }
  const auto seconds = std::chrono::seconds(std::atoi(argv[1]));
  const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  std::vector<Input> corpus = readCorpus(argv[3]);
  if (corpus.empty()) corpus.emplace_back();
  std::printf("seed %u, %zu corpus inputs\n", seed, corpus.size());
  for (const Input& input : corpus)
    LLVMFuzzerTestOneInput(input.data(), input.size());

  std::mt19937 rng(seed);
  const auto end = std::chrono::steady_clock::now() + seconds;
  unsigned long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    const Input input = edited(corpus[rng() % corpus.size()], rng);
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++runs;
  }
  std::printf("%lu random inputs in %d s, no failure\n", runs, std::atoi(argv[1]));
  return 0;
}
