// How a find-image or find-colour call of an automation object takes the
// window's pixels: the window described once a look, and the copies of
// large windows made on the capture threads that every worker shares, where
// a stop still reaches a call waiting for one.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

#include "automation/image/bitmap_file.h"
#include "automation/image/capture_threads.h"
#include "automation/image/colour_pattern.h"
#include "automation/image/colour_search.h"
#include "automation/image/find_colour.h"
#include "automation/image/find_image.h"
#include "automation_rig.h"
#include "eventually.h"

namespace vorrel::testing {
namespace {

// A bound window of the given size, blank; copies are counted with the
// threads they run on, and can be held at a gate.
class WindowGraphics : public GraphicsPort {
 public:
  WindowGraphics(int width, int height) : width_(width), height_(height) {}

  std::atomic<int> describes{0};
  std::atomic<int> copies{0};
  std::mutex lock;
  std::set<std::thread::id> copiers;
  bool gated = false;
  std::atomic<int> held{0};

  bool DescribeClient(WindowHandle, ClientView& view) override {
    ++describes;
    view = {width_, height_, false, false};
    return true;
  }
  bool CopyShown(WindowHandle, const Rect& area, Image& image, SurfaceSlot*) override {
    ++copies;
    {
      std::unique_lock<std::mutex> hold(lock);
      copiers.insert(std::this_thread::get_id());
      if (gated) {
        ++held;
        opened_.wait(hold, [&] { return open_; });
        --held;
      }
    }
    if (image.width != area.right - area.left || image.height != area.bottom - area.top)
      image = MakeImage(area.right - area.left, area.bottom - area.top);
    return true;
  }
  bool Render(WindowHandle window, const Rect& area, Image& image, SurfaceSlot* surface) override {
    return CopyShown(window, area, image, surface);
  }
  std::optional<Image> Decode(std::span<const std::uint8_t>, ImageSize) override { return std::nullopt; }

  void Open() {
    {
      const std::lock_guard<std::mutex> hold(lock);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  int width_, height_;
  std::condition_variable opened_;
  bool open_ = false;
};

// What the blank windows never show, looked for as a template and as a
// colour pattern: each kind of call, for as long as asked.
class Absent {
 public:
  Absent() {
    path_ =
        (std::filesystem::temp_directory_path() / ("vorrel_" + std::to_string(::getpid()) + "_absent.bmp")).string();
    Image image = MakeImage(8, 8);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(50 + i % 150);
    const std::vector<std::uint8_t> bytes = WriteBitmap24(image);
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string error;
    colours_ = PrepareColourPattern(ParseColourPattern("FA0AC8|1:0:055A50|0:1:055A50", error).value());
  }
  ~Absent() { std::filesystem::remove(path_); }
  Absent(const Absent&) = delete;
  Absent& operator=(const Absent&) = delete;

  enum class Kind { kImage, kColour };
  static constexpr Kind kKinds[] = {Kind::kImage, Kind::kColour};
  static const char* Name(Kind kind) { return kind == Kind::kImage ? "find-image" : "find-colour"; }

  // One call of `kind` into the rig's window, the whole client area.
  int Look(Kind kind, AutomationRig& rig, GraphicsPort& graphics, int timeoutMs = 0, CancelToken cancel = {},
           std::function<void(std::string_view)> report = {}) const {
    if (kind == Kind::kColour) {
      FindColourCall call;
      call.area = {0, 0, 9999, 9999};
      call.pattern = &colours_;
      call.timeoutMs = timeoutMs;
      call.cancel = cancel;
      return FindColour(rig.object, graphics, call, std::move(report));
    }
    FindImageCall call;
    call.right = 9999;
    call.bottom = 9999;
    call.paths = path_;
    call.timeoutMs = timeoutMs;
    call.cancel = cancel;
    return FindImage(rig.object, graphics, call, std::move(report));
  }

 private:
  std::string path_;
  PreparedColourPattern colours_;
};

// A time-out's every look asks where the window is once: the memory its
// capture takes is counted from that one description.
TEST(FindImageCapture, EachLookDescribesTheWindowOnce) {
  const Absent absent;
  for (const Absent::Kind kind : Absent::kKinds) {
    WindowGraphics graphics(200, 150);
    AutomationRig rig;
    rig.BindTop();
    EXPECT_EQ(absent.Look(kind, rig, graphics, 600), 0) << Absent::Name(kind);
    EXPECT_GE(graphics.copies.load(), 5) << Absent::Name(kind);
    EXPECT_EQ(graphics.describes.load(), graphics.copies.load()) << Absent::Name(kind);
  }
}

// The copy of a window of a megabyte (4 bytes a pixel) or more is made on
// the capture threads, whatever the number of workers; a smaller one on
// the worker's own thread.
TEST(FindImageCapture, LargeWindowsAreCopiedOnTheCaptureThreadsSmallOnesByTheWorker) {
  const Absent absent;
  const struct {
    const char* what;
    Absent::Kind kind;
    int width, height;
    bool shared;
  } cases[] = {
      {"find-image, 200 x 150", Absent::Kind::kImage, 200, 150, false},
      {"find-image, 511 x 511", Absent::Kind::kImage, 511, 511, false},
      {"find-image, 512 x 512", Absent::Kind::kImage, 512, 512, true},
      {"find-image, 1280 x 1024", Absent::Kind::kImage, 1280, 1024, true},
      {"find-colour, 200 x 150", Absent::Kind::kColour, 200, 150, false},
      {"find-colour, 1280 x 1024", Absent::Kind::kColour, 1280, 1024, true},
  };
  for (const auto& c : cases) {
    WindowGraphics graphics(c.width, c.height);
    std::set<std::thread::id> workers;
    std::mutex lock;
    std::vector<std::thread> running;
    std::atomic<int> done{0};
    for (int w = 0; w < 12; ++w) {
      running.emplace_back([&] {
        {
          const std::lock_guard<std::mutex> hold(lock);
          workers.insert(std::this_thread::get_id());
        }
        AutomationRig rig;
        rig.BindTop();
        absent.Look(c.kind, rig, graphics, 200);
        // No worker ends before all have copied: an ended thread's id may
        // come again.
        ++done;
        Eventually([&] { return done.load() == 12; });
      });
    }
    for (std::thread& t : running) t.join();
    ASSERT_GE(graphics.copies.load(), 12) << c.what;
    std::size_t onWorkers = 0;
    for (const std::thread::id& id : graphics.copiers) onWorkers += workers.count(id);
    if (c.shared) {
      EXPECT_EQ(onWorkers, 0u) << c.what;
      EXPECT_LE(graphics.copiers.size(), static_cast<std::size_t>(kCaptureThreads)) << c.what;
    } else {
      EXPECT_EQ(onWorkers, 12u) << c.what;
      EXPECT_EQ(graphics.copiers.size(), 12u) << c.what;
    }
  }
}

// Every capture thread busy with a copy that does not end (the gate), a
// further call waits for one: a stop ends that wait at once, and the call
// returns without a message.
TEST(FindImageCapture, AStopReachesACallWaitingForTheCaptureThreads) {
  const Absent absent;
  for (const Absent::Kind kind : Absent::kKinds) {
    WindowGraphics graphics(1280, 1024);
    graphics.gated = true;
    std::vector<std::future<int>> busy;
    struct OpensAtEnd {
      WindowGraphics& g;
      ~OpensAtEnd() { g.Open(); }
    };
    std::vector<std::unique_ptr<AutomationRig>> rigs;
    for (int i = 0; i <= kCaptureThreads; ++i) {
      rigs.push_back(std::make_unique<AutomationRig>());
      rigs.back()->BindTop();
    }
    for (int i = 0; i < kCaptureThreads; ++i)
      busy.push_back(std::async(std::launch::async, [&, i] { return absent.Look(kind, *rigs[i], graphics); }));
    const OpensAtEnd opensForBusy{graphics};
    ASSERT_TRUE(Eventually([&] { return graphics.held.load() == kCaptureThreads; })) << Absent::Name(kind);
    CancelSource stop;
    std::vector<std::string> said;
    std::future<int> waiting = std::async(std::launch::async, [&] {
      return absent.Look(kind, *rigs.back(), graphics, 60000, stop.Token(),
                         [&](std::string_view text) { said.emplace_back(text); });
    });
    const OpensAtEnd opensForWaiting{graphics};
    ASSERT_TRUE(Eventually([&] { return ProcessCaptureThreads().Waiting() == 1; })) << Absent::Name(kind);
    stop.Raise();
    ASSERT_EQ(waiting.wait_for(kPatience), std::future_status::ready)
        << Absent::Name(kind) << ": the stop did not reach the waiting call";
    EXPECT_EQ(waiting.get(), 0) << Absent::Name(kind);
    EXPECT_EQ(said, std::vector<std::string>{}) << Absent::Name(kind);
    EXPECT_EQ(ProcessCaptureThreads().Waiting(), 0) << Absent::Name(kind);
    graphics.Open();
    for (std::future<int>& b : busy) EXPECT_EQ(b.get(), 0) << Absent::Name(kind);
  }
}

}  // namespace
}  // namespace vorrel::testing
