// SPDX-License-Identifier: MIT
// Members called from several threads at once, each with its own buffers.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "model.h"
#include "widths.h"

namespace {

// Takes random bytes of one width through spaced text, plain text written over it and back to
// bytes, then one more value through a digit pair, and returns false at the first mismatch. The
// test below runs it from eight threads, where every array is local and the generator belongs to
// the calling thread.
template <class Width>
bool roundTripsOnce(std::mt19937& rng) {
  using Unit = typename Width::Unit;
  const int count = static_cast<int>(rng() % 200);
  std::vector<unsigned char> bytes(count);
  for (auto& byte : bytes)
    byte = static_cast<unsigned char>(rng());
  // The capacity passed below counts digits alone, so spaces and terminator need room beyond it: 5
  // bytes pass 10, and the array holds 16 units.
  std::vector<Unit> text(3 * count + 1);
  if (Width::encodeSpaced(bytes.data(), count, text.data(), 2 * count) != 2 * count) return false;
  if (codesOf(text.data()) != model::hexOf(bytes, true)) return false;
  if (Width::encode(bytes.data(), count, text.data(), 2 * count) != 2 * count) return false;
  std::vector<unsigned char> back(count + 1);  // never empty: a null array is refused
  if (Width::decode(text.data(), back.data(), count) != count) return false;
  back.pop_back();
  Unit pair[3];
  unsigned char byte = 0;
  const auto value = static_cast<unsigned char>(rng());
  return back == bytes && Width::toHex(value, pair) && Width::fromHex(pair, byte) && byte == value;
}

TEST(ThreadsTest, ConcurrentCallsGiveTheSameResults) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      // Seeding with the thread's index gives each thread its own data, the same on each run.
      std::mt19937 rng(t);
      for (int round = 0; round < kRounds; ++round) {
        // A narrow failure skips the wide call, so a round adds at most one.
        if (!roundTripsOnce<Narrow>(rng) || !roundTripsOnce<Wide>(rng)) ++failures;
      }
    });
  }
  // The threads hold a reference to `failures`, so they must end before it is read or destroyed.
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
