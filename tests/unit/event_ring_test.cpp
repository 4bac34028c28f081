#include "recorder/event_ring.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace vorrel {
namespace {

std::vector<int> DrainAll(EventRing<int, 4>& ring) {
  std::vector<int> out;
  ring.Drain([&](int v) { out.push_back(v); });
  return out;
}

TEST(EventRing, KeepsOrderAcrossTheWrapAndCountsWhatAFullRingLoses) {
  EventRing<int, 4> ring;
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(ring.Push(i));
  EXPECT_EQ(DrainAll(ring), (std::vector<int>{1, 2, 3}));
  for (int i = 4; i <= 7; ++i) EXPECT_TRUE(ring.Push(i));
  EXPECT_FALSE(ring.Push(8));
  EXPECT_FALSE(ring.Push(9));
  EXPECT_EQ(ring.TakeLost(), 2u);
  EXPECT_EQ(ring.TakeLost(), 0u);
  EXPECT_EQ(DrainAll(ring), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_TRUE(DrainAll(ring).empty());
  EXPECT_TRUE(ring.Push(10));
  EXPECT_EQ(DrainAll(ring), (std::vector<int>{10}));
}

TEST(EventRing, OneProducerThreadOneConsumerThread) {
  auto ring = std::make_unique<EventRing<uint64_t, 64>>();
  constexpr uint64_t kCount = 200000;
  std::thread producer([&] {
    for (uint64_t i = 0; i < kCount;) {
      if (ring->Push(i)) ++i;
    }
  });
  uint64_t expected = 0;
  bool inOrder = true;
  while (expected < kCount) {
    ring->Drain([&](uint64_t v) {
      inOrder = inOrder && v == expected;
      ++expected;
    });
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(expected, kCount);
}

}  // namespace
}  // namespace vorrel
