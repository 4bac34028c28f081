// Find-image and find-colour calls of automation objects as they meet the
// process's capture budget: a stopped call waiting there ends at once, and
// no call shows a message while it holds capture memory.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <new>
#include <thread>

#include <unistd.h>

#include "automation/image/bitmap_file.h"
#include "automation/image/capture_budget.h"
#include "automation/image/colour_pattern.h"
#include "automation/image/colour_search.h"
#include "automation/image/find_colour.h"
#include "automation/image/find_image.h"
#include "automation_rig.h"
#include "eventually.h"

namespace vorrel::testing {
namespace {

constexpr int kWidth = 200, kHeight = 150;
constexpr std::size_t kCapture = std::size_t{kWidth} * kHeight * 4;  // the surface searched in place

// The bound window shows `frame`. The first copy can be held at a gate, so
// that a call is in the middle of its capture for as long as a test needs.
class GatedGraphics : public GraphicsPort {
 public:
  GatedGraphics() : frame(MakeImage(kWidth, kHeight)) {
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<std::uint8_t>(i * 7 % 251);
  }
  Image frame;
  bool holdFirstCopy = false;
  bool copiesFail = false;
  bool decodingRunsOutOfMemory = false;
  std::atomic<int> copies{0};
  std::atomic<bool> inFirstCopy{false};
  std::promise<void> gate;

  bool DescribeClient(WindowHandle, ClientView& view) override {
    view = {frame.width, frame.height, false, false};
    return true;
  }
  bool CopyShown(WindowHandle, const Rect& area, Image& image, SurfaceSlot*) override {
    if (++copies == 1 && holdFirstCopy) {
      inFirstCopy = true;
      gate.get_future().wait();
    }
    if (copiesFail) return false;
    image = MakeImage(area.right - area.left, area.bottom - area.top);
    for (int row = 0; row < image.height; ++row)
      std::copy_n(frame.At(area.left, area.top + row), image.Stride(), image.At(0, row));
    return true;
  }
  bool Render(WindowHandle window, const Rect& area, Image& image, SurfaceSlot* surface) override {
    return CopyShown(window, area, image, surface);
  }
  std::optional<Image> Decode(std::span<const std::uint8_t>, ImageSize) override {
    if (decodingRunsOutOfMemory) throw std::bad_alloc();
    return std::nullopt;
  }
};

std::string WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const auto path = std::filesystem::temp_directory_path() / ("vorrel_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path.string();
}

// A piece of the frame, as a template file.
std::string WritePiece(const GatedGraphics& graphics, const std::string& name) {
  Image piece = MakeImage(4, 3);
  for (int row = 0; row < piece.height; ++row) std::copy_n(graphics.frame.At(20, 30 + row), piece.Stride(), piece.At(0, row));
  return WriteTemp(name, WriteBitmap24(piece));
}

FindImageCall WholeWindow(const std::string& paths) {
  FindImageCall call;
  call.right = kWidth - 1;
  call.bottom = kHeight - 1;
  call.paths = paths;
  return call;
}

// A find-colour call of the whole window for a colour the frame never
// shows (its bytes are multiples of 7 modulo 251, never 250).
int FindAbsentColour(AutomationObject& object, GraphicsPort& graphics, CancelToken cancel,
                     std::function<void(std::string_view)> report) {
  std::string error;
  const PreparedColourPattern pattern = PrepareColourPattern(ParseColourPattern("FAFAFA", error).value());
  FindColourCall call;
  call.area = {0, 0, kWidth - 1, kHeight - 1};
  call.pattern = &pattern;
  call.cancel = cancel;
  return FindColour(object, graphics, call, std::move(report));
}

// What the process's capture budget is set to for one test, and back.
struct Budgets {
  Budgets(std::size_t kept, std::size_t whole) {
    SetKeptCaptureBudget(kept);
    SetCaptureBudget(whole);
  }
  ~Budgets() {
    SetKeptCaptureBudget(kKeptCaptureBudget);
    SetCaptureBudget(kCaptureBudget);
  }
};

// A worker stopped (or the program ending) while its capture waits for
// another worker's capture memory: the wait ends at once, with the other
// capture still in progress, and the call returns without a message and
// without capturing.
TEST(FindImageBudget, AStopReachesACaptureWaitingForTheBudget) {
  for (const bool colour : {false, true}) {
    const char* what = colour ? "a find-colour call waiting" : "a find-image call waiting";
    GatedGraphics graphics;
    graphics.holdFirstCopy = true;
    const std::string piece = WritePiece(graphics, "gated.bmp");
    const std::size_t before = CaptureBytesHeld();
    const Budgets budgets(KeptCaptureBytes(), before + kCapture + kCapture / 2);  // room for one capture
    AutomationRig holding, waiting;
    holding.BindTop();
    waiting.BindTop();

    std::future<int> first = std::async(std::launch::async, [&] {
      FindImageCall call = WholeWindow(piece);
      return FindImage(holding.object, graphics, call);
    });
    CancelSource stop;
    std::vector<std::string> said;
    std::future<int> second;
    // However the test goes, the first capture ends before anything it and
    // the second call use goes.
    struct OpenGate {
      GatedGraphics& g;
      ~OpenGate() { g.gate.set_value(); }
    } openAtEnd{graphics};
    ASSERT_TRUE(Eventually([&] { return graphics.inFirstCopy.load(); })) << what;

    second = std::async(std::launch::async, [&] {
      const auto report = [&](std::string_view text) { said.emplace_back(text); };
      if (colour) return FindAbsentColour(waiting.object, graphics, stop.Token(), report);
      FindImageCall call = WholeWindow(piece);
      call.cancel = stop.Token();
      return FindImage(waiting.object, graphics, call, report);
    });
    ASSERT_TRUE(Eventually([&] { return ProcessCaptureLedger().Waiting() == 1; })) << what;
    stop.Raise();
    ASSERT_EQ(second.wait_for(kPatience), std::future_status::ready) << what << ": the stop did not reach it";
    EXPECT_TRUE(graphics.inFirstCopy.load()) << what;
    EXPECT_EQ(second.get(), 0) << what;
    EXPECT_EQ(said, std::vector<std::string>{}) << what;
    EXPECT_EQ(graphics.copies.load(), 1) << what << ": the stopped call captured nothing";
    EXPECT_EQ(CaptureBytesHeld(), before + kCapture) << what << ": the stopped call holds nothing";
    std::filesystem::remove(piece);
  }
}

// A call says what went wrong only after it gave back the capture memory
// it held: a box can stay open for an hour, and other workers wait for that
// memory meanwhile.
TEST(FindImageBudget, MessagesComeAfterTheCallGaveItsCaptureMemoryBack) {
  const std::size_t before = CaptureBytesHeld();
  const Budgets budgets(KeptCaptureBytes(), kCaptureBudget);
  const struct {
    const char* what;
    bool copiesFail;
    bool decodingRunsOutOfMemory;
    std::string paths;
    const char* message;
    bool colour = false;  // a find-colour call instead
  } cases[] = {
      {"a template file that is missing", false, false, "/nonexistent/vorrel.bmp", "无法读取图片文件"},
      {"a capture that fails", true, false, "", "无法截取窗口画面"},
      {"memory running out while decoding", false, true, WriteTemp("budget.png", std::vector<std::uint8_t>(40, 0x89)),
       "内存不足"},
      {"a find-colour capture that fails", true, false, "", "找色失败：无法截取窗口画面", true},
  };
  for (const auto& c : cases) {
    GatedGraphics graphics;
    graphics.copiesFail = c.copiesFail;
    graphics.decodingRunsOutOfMemory = c.decodingRunsOutOfMemory;
    const std::string piece = WritePiece(graphics, "absent-after.bmp");
    AutomationRig rig;
    rig.BindTop();
    FindImageCall call = WholeWindow(c.paths.empty() ? piece : c.paths + "|" + piece);
    std::vector<std::size_t> heldWhenSaid;
    std::vector<std::string> said;
    const auto report = [&](std::string_view text) {
      said.emplace_back(text);
      heldWhenSaid.push_back(CaptureBytesHeld() - KeptCaptureBytes());
    };
    if (c.colour) {
      FindAbsentColour(rig.object, graphics, {}, report);
    } else {
      FindImage(rig.object, graphics, call, report);
    }
    ASSERT_EQ(said.size(), 1u) << c.what;
    EXPECT_NE(said[0].find(c.message), std::string::npos) << c.what << ": " << said[0];
    EXPECT_EQ(heldWhenSaid, std::vector<std::size_t>{0}) << c.what << ": held by the call while it spoke";
    EXPECT_GT(graphics.copies.load(), 0) << c.what;
    rig.object.UnbindWindow();
    EXPECT_EQ(CaptureBytesHeld(), before) << c.what;
    std::filesystem::remove(piece);
  }
  std::filesystem::remove(cases[2].paths);
}

}  // namespace
}  // namespace vorrel::testing
