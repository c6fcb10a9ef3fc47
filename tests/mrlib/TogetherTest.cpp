#include "mrlib/together.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Each run waits for the others to arrive, so a round that ran its work
// one after another instead of at once would never see them all.
struct Round {
  explicit Round(size_t threads) : threads(threads) {}
  void Work() {
    ++arrived;
    const auto giveup = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (arrived < threads && std::chrono::steady_clock::now() < giveup) std::this_thread::yield();
    const std::lock_guard<std::mutex> lock(guard);
    ids.insert(std::this_thread::get_id());
    ++runs;
  }
  const size_t threads;
  std::atomic<size_t> arrived{0};
  std::mutex guard;
  std::set<std::thread::id> ids;
  size_t runs = 0;
};

TEST(RunTogether, EachThreadRunsTheWorkOnceAndTheThreadsAreKept) {
  std::set<std::thread::id> seen;
  for (size_t threads : {1, 4, 2, 6, 3, 6, 1}) {
    Round round(threads);
    mrlib::runtogether(threads, [&round] { round.Work(); });
    EXPECT_EQ(round.runs, threads);
    EXPECT_EQ(round.arrived, threads);
    EXPECT_EQ(round.ids.size(), threads);
    EXPECT_EQ(round.ids.count(std::this_thread::get_id()), 1u);
    seen.insert(round.ids.begin(), round.ids.end());
  }
  // Five kept threads and this one served every round.
  EXPECT_EQ(seen.size(), 6u);
}

// Rounds of three runs each: were two rounds let in at once, more than
// three runs would be under way together.
TEST(RunTogether, CallsFromSeveralThreadsTakeTurns) {
  std::atomic<int> underway{0}, most{0}, rounds{0};
  auto caller = [&] {
    for (int i = 0; i < 50; ++i) {
      mrlib::runtogether(3, [&] {
        const int now = ++underway;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        --underway;
      });
      ++rounds;
    }
  };
  std::vector<std::thread> callers;
  for (int c = 0; c < 3; ++c) callers.emplace_back(caller);
  for (std::thread& c : callers) c.join();
  EXPECT_EQ(rounds, 150);
  EXPECT_LE(most, 3);
}

}  // namespace
