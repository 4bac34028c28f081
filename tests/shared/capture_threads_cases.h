// The capture threads (automation/image/capture_threads.h) with real
// threads, shared by the native and the Windows tests: on Windows their
// lock and conditions are the system's.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "automation/image/capture_threads.h"

namespace vorrel::testcases {

// Waits until `done()` holds; false when it did not within 20 s (the
// patience only keeps a fault from hanging the suite).
template <typename Condition>
bool Within20s(Condition done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

// A surface that says when it goes.
class MarkedSurface final : public CaptureSurface {
 public:
  explicit MarkedSurface(std::atomic<int>* gone = nullptr) : gone_(gone) {}
  ~MarkedSurface() override {
    if (gone_) ++*gone_;
  }
  std::size_t Bytes() const override { return 16; }
  std::uint8_t pixels[16] = {1, 2, 3, 0};

 private:
  std::atomic<int>* gone_;
};

// Copies that wait at the gate until it opens; `held` counts those waiting.
struct Gate {
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  std::atomic<int> held{0};

  void Pass() {
    std::unique_lock<std::mutex> hold(lock);
    ++held;
    opened.wait(hold, [&] { return open; });
    --held;
  }
  void Open() {
    {
      const std::lock_guard<std::mutex> hold(lock);
      open = true;
    }
    opened.notify_all();
  }
};

// Opens the gate when it goes, so that a test failing midway leaves no
// copy waiting there; made after what waits for those copies.
struct OpensAtEnd {
  Gate& gate;
  ~OpensAtEnd() { gate.Open(); }
};

// A copy that makes its surface when it has none and shows its pixels.
inline bool CopyInto(SurfaceSlot& surface, PixelView& view) {
  if (!surface) surface = std::make_unique<MarkedSurface>();
  view = {static_cast<MarkedSurface*>(surface.get())->pixels, 4, 1, 16, 4};
  return true;
}

// 24 callers copying at once, 30 times each: every copy is made on a thread
// that is none of the callers', no more than the pool's threads of them,
// and each caller gets its surface back with the copy's view of it.
inline void ExpectCopiesOfManyCallersOnAFewThreads() {
  CaptureThreads threads(3);
  std::mutex lock;
  std::set<std::thread::id> copiers, callers;
  std::atomic<int> wrong{0}, done{0};
  std::vector<std::thread> running;
  for (int c = 0; c < 24; ++c) {
    running.emplace_back([&] {
      {
        const std::lock_guard<std::mutex> hold(lock);
        callers.insert(std::this_thread::get_id());
      }
      SurfaceSlot surface;
      for (int k = 0; k < 30; ++k) {
        const CaptureSurface* before = surface.get();
        PixelView view;
        const std::optional<bool> copied = threads.Run(
            surface, view,
            [&](SurfaceSlot& s, PixelView& v) {
              {
                const std::lock_guard<std::mutex> hold(lock);
                copiers.insert(std::this_thread::get_id());
              }
              return CopyInto(s, v);
            },
            CancelToken());
        const bool right = copied == true && surface && (before == nullptr || surface.get() == before) &&
                           view.data == static_cast<MarkedSurface*>(surface.get())->pixels && view.width == 4;
        if (!right) ++wrong;
      }
      // No caller ends before all have copied: an ended thread's id may
      // come again, as a capture thread's.
      ++done;
      Within20s([&] { return done.load() == 24; });
    });
  }
  for (std::thread& t : running) t.join();
  EXPECT_EQ(wrong.load(), 0) << "a copy's answer, surface or view did not come back";
  EXPECT_GE(copiers.size(), 1u);
  EXPECT_LE(copiers.size(), 3u);
  EXPECT_LE(threads.Started(), 3);
  for (const std::thread::id& id : copiers) EXPECT_EQ(callers.count(id), 0u) << "a copy made on its caller's thread";
}

// A stop ends the wait at once, whether the copy waits its turn behind a
// copy held at the gate or is itself in progress there. One waiting its
// turn is never made and its surface comes back; one in progress goes on
// without its caller and lets the surface go when it ends.
inline void ExpectAStopEndsTheWaitAtOnce() {
  for (const bool inProgress : {false, true}) {
    SCOPED_TRACE(inProgress ? "the copy in progress" : "the copy waiting its turn");
    CaptureThreads threads(1);
    Gate gate;
    std::atomic<int> gone{0}, made{0};
    // The one thread is held by a first copy (the stopped one itself, or
    // one ahead of it).
    std::future<std::optional<bool>> ahead;
    const OpensAtEnd opensForAhead{gate};
    if (!inProgress) {
      ahead = std::async(std::launch::async, [&] {
        SurfaceSlot surface;
        PixelView view;
        return threads.Run(
            surface, view,
            [&](SurfaceSlot& s, PixelView& v) {
              gate.Pass();
              return CopyInto(s, v);
            },
            CancelToken());
      });
      ASSERT_TRUE(Within20s([&] { return gate.held.load() == 1; }));
    }
    CancelSource stop;
    SurfaceSlot surface = std::make_unique<MarkedSurface>(&gone);
    const CaptureSurface* const given = surface.get();
    std::future<std::optional<bool>> caller = std::async(std::launch::async, [&] {
      PixelView view;
      return threads.Run(
          surface, view,
          [&](SurfaceSlot& s, PixelView& v) {
            ++made;
            gate.Pass();
            return CopyInto(s, v);
          },
          stop.Token());
    });
    const OpensAtEnd opens{gate};
    ASSERT_TRUE(Within20s([&] { return inProgress ? gate.held.load() == 1 : threads.Waiting() == 1; }));
    stop.Raise();
    ASSERT_EQ(caller.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the stop did not end the wait";
    EXPECT_EQ(caller.get(), std::nullopt);
    if (inProgress) {
      EXPECT_EQ(surface, nullptr) << "the copy in progress keeps the surface it draws into";
      EXPECT_EQ(gone.load(), 0);
    } else {
      EXPECT_EQ(surface.get(), given) << "a copy not made gives the surface back";
      EXPECT_EQ(threads.Waiting(), 0);
    }
    gate.Open();
    if (!inProgress) {
      EXPECT_EQ(ahead.get(), true);
    }
    EXPECT_TRUE(Within20s([&] { return gone.load() == (inProgress ? 1 : 0); }))
        << "the surface of a copy whose caller left went when the copy ended";
    EXPECT_EQ(made.load(), inProgress ? 1 : 0);
  }
}

// A copy that hangs (a window that does not answer) holds no other copy:
// once it has taken longer than the pool allows, another thread serves.
// And what a copy throws (memory running out) reaches its caller.
inline void ExpectAHungCopyHoldsNoOtherAndFailuresReachTheCaller() {
  CaptureThreads threads(1, 4, std::chrono::milliseconds(50));
  Gate gate;
  std::future<std::optional<bool>> hung = std::async(std::launch::async, [&] {
    SurfaceSlot surface;
    PixelView view;
    return threads.Run(
        surface, view,
        [&](SurfaceSlot& s, PixelView& v) {
          gate.Pass();
          return CopyInto(s, v);
        },
        CancelToken());
  });
  const OpensAtEnd opens{gate};
  ASSERT_TRUE(Within20s([&] { return gate.held.load() == 1; }));
  std::future<std::optional<bool>> next = std::async(std::launch::async, [&] {
    SurfaceSlot surface;
    PixelView view;
    return threads.Run(surface, view, CopyInto, CancelToken());
  });
  const bool served = next.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  EXPECT_TRUE(served) << "a copy waited for the hung one";
  EXPECT_EQ(threads.Started(), 2);
  SurfaceSlot surface;
  PixelView view;
  EXPECT_THROW(threads.Run(
                   surface, view, [](SurfaceSlot&, PixelView&) -> bool { throw std::bad_alloc(); }, CancelToken()),
               std::bad_alloc);
  gate.Open();
  EXPECT_EQ(hung.get(), true);
  if (served) {
    EXPECT_EQ(next.get(), true);
  }
}

}  // namespace vorrel::testcases
