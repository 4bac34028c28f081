// Waiting in a test on a condition that other threads make true, with no
// sleep of a fixed length and no timed assertion: the patience only keeps a
// fault from hanging the suite.
#pragma once

#include <chrono>
#include <thread>

namespace vorrel::testing {

inline constexpr auto kPatience = std::chrono::seconds(20);

// True once `done()` holds; false when it did not within kPatience.
template <typename Condition>
bool Eventually(Condition done) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace vorrel::testing
