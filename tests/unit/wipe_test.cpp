#include "recorder/wipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "recorder/event_ring.h"

namespace vorrel {
namespace {

// Looks at what comes back: whether any byte of it was left as it was.
int g_returned = 0;
int g_returnedDirty = 0;
template <typename T>
struct WatchingAllocator {
  using value_type = T;
  WatchingAllocator() = default;
  template <typename U>
  WatchingAllocator(const WatchingAllocator<U>&) {}
  T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, size_t n) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    ++g_returned;
    if (std::any_of(bytes, bytes + n * sizeof(T), [](unsigned char b) { return b != 0; })) ++g_returnedDirty;
    std::allocator<T>().deallocate(p, n);
  }
};

TEST(Wipe, MemoryGivenBackByAGrowingStringHoldsNothingOfIt) {
  g_returned = g_returnedDirty = 0;
  {
    std::basic_string<char, std::char_traits<char>, WipingAllocator<char, WatchingAllocator>> text;
    for (int i = 0; i < 200; ++i) text += "hunter2";  // grows through several buffers
    EXPECT_EQ(text.size(), 1400u);
  }
  EXPECT_GT(g_returned, 2);
  EXPECT_EQ(g_returnedDirty, 0);
}

TEST(Wipe, WipeStringOverwritesTheWholeBufferAndKeepsIt) {
  std::string s(100, 'x');
  s.resize(10);
  const char* buffer = s.data();
  const size_t capacity = s.capacity();
  WipeString(s);
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.data(), buffer);
  EXPECT_TRUE(std::all_of(buffer, buffer + capacity, [](char c) { return c == 0; }));
}

TEST(Wipe, TheRingIsOverwrittenTakenOrNot) {
  EventRing<uint64_t, 8> ring;
  for (uint64_t v = 1; v <= 6; ++v) ring.Push(v);
  ring.Drain([](uint64_t) {});  // taken, but still in its slots
  ring.Push(7);
  ring.Push(8);
  ring.Wipe();
  EXPECT_TRUE(std::all_of(ring.Slots().begin(), ring.Slots().end(), [](uint64_t v) { return v == 0; }));
  EXPECT_EQ(ring.Drain([](uint64_t) {}), 0u);
  ring.Push(9);
  uint64_t got = 0;
  EXPECT_EQ(ring.Drain([&](uint64_t v) { got = v; }), 1u);
  EXPECT_EQ(got, 9u);
}

}  // namespace
}  // namespace vorrel
