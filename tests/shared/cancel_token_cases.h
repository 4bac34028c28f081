// Raising a cancellation while threads wait for it, shared by the native
// and the Windows tests: under Wine, std::stop_callback's end hangs within
// a few hundred such rounds (see base/cancel_token.h).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "base/cancel_token.h"

namespace vorrel::testcases {

// `rounds` times: two threads wait on a condition variable until a token
// is raised, each with a CancelWake that notifies it, and the token is
// raised while both wait; both must leave their wait and end their wake
// (which races the raising thread's calls). False when a round did not end
// within 10 s: its threads are then left where they hang, with what they
// use, so the test fails instead of hanging.
inline bool EveryWaitEndsWhenRaised(int rounds) {
  struct Round {
    std::mutex lock;
    std::condition_variable raised;
    CancelSource source;
    std::atomic<int> waiting{0};
    std::atomic<int> ended{0};
  };
  for (int r = 0; r < rounds; ++r) {
    auto round = std::make_shared<Round>();
    for (int t = 0; t < 2; ++t) {
      std::thread([round] {
        const CancelToken token = round->source.Token();
        {
          const CancelWake wake(token, [&] {
            const std::lock_guard<std::mutex> hold(round->lock);
            round->raised.notify_all();
          });
          std::unique_lock<std::mutex> hold(round->lock);
          ++round->waiting;
          round->raised.wait(hold, [&] { return token.Raised(); });
        }
        ++round->ended;
      }).detach();
    }
    while (round->waiting.load() < 2) std::this_thread::yield();
    round->source.Raise();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (round->ended.load() < 2) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::yield();
    }
  }
  return true;
}

}  // namespace vorrel::testcases
