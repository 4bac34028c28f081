#include "engine/random_draw.h"

#include <atomic>
#include <chrono>
#include <random>

namespace vorrel {

// splitmix64: every state is visited once before any repeats, and its
// output passes the usual tests of evenness; enough for delays.
uint64_t RandomDraw::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int64_t RandomDraw::Between(int64_t a, int64_t b) {
  const int64_t low = a < b ? a : b;
  const int64_t high = a < b ? b : a;
  // The width less one, in unsigned arithmetic: it fits even for the
  // whole 64-bit range.
  const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
  uint64_t draw = Next();
  if (span != UINT64_MAX) {
    // Draws past the last whole multiple of the width are drawn again, so
    // that no value comes up more often than another.
    const uint64_t width = span + 1;
    const uint64_t limit = UINT64_MAX - UINT64_MAX % width;
    while (draw >= limit) draw = Next();
    draw %= width;
  }
  return static_cast<int64_t>(static_cast<uint64_t>(low) + draw);
}

uint64_t FreshSeed() {
  static std::atomic<uint64_t> calls{0};
  uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  seed ^= (calls.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull;
  try {
    std::random_device device;
    seed ^= static_cast<uint64_t>(device()) << 32 | device();
  } catch (...) {
    // The clock and the count alone still differ from call to call.
  }
  return seed;
}

}  // namespace vorrel
