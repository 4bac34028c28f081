// Whole numbers drawn evenly from a range: the length of a random delay,
// the pause between two looks of a waiting find line. Each worker draws
// from its own, so no two threads share a state.
#pragma once

#include <cstdint>

namespace vorrel {

class RandomDraw {
 public:
  explicit RandomDraw(uint64_t seed) : state_(seed) {}
  // A whole number from min(a, b) to max(a, b), both included, each as
  // likely as any other; every range of 64-bit numbers can be drawn from.
  int64_t Between(int64_t a, int64_t b);

 private:
  uint64_t Next();
  uint64_t state_;
};

// A seed that differs from thread to thread and run to run.
uint64_t FreshSeed();

}  // namespace vorrel
