// Runs arbitrary script files the way a worker does: decoded, cleaned up as
// the start of a run cleans them, and replayed into a window of the fake
// window system through a real automation object, find-image lines
// included (templates in /tmp/vorrel-fuzz, a small window picture). Waits
// and pauses cost nothing on the virtual clock; a run that would still go
// on after a generous budget of waits and input is cut short, since a
// script may ask for hours of delays or billions of key presses.
//
// The first byte chooses the run: bit 0 endless (two passes), bit 1 two
// counted passes, bit 2 a hung target window, bit 3 a target that has
// closed, bit 4 the program ending during the run (after a number of
// waits and sleeps that bits 5 to 7 give). The rest is the script file.
#include <unistd.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/automation_object.h"
#include "automation/image/bitmap_file.h"
#include "automation/image/graphics_port.h"
#include "automation/plugin_library.h"
#include "engine/automation_adapter.h"
#include "engine/run_worker.h"
#include "script/action_line.h"
#include "script/parsed_script.h"
#include "fake_window_system.h"
#include "script/script_cleanup.h"
#include "script/script_file.h"

namespace {

using vorrel::testing::FakeSystem;

// Thrown when an input has used up its budget: the run is long, not wrong.
// The worker stops on anything thrown and logs it as a fault, so the
// budget also remembers that it ran out.
struct BudgetSpent {
  bool waits;  // the waits ran out (else the sleeps or the key presses)
};
std::optional<BudgetSpent> budgetSpent;
[[noreturn]] void SpendLast(bool waits) {
  budgetSpent = BudgetSpent{waits};
  throw BudgetSpent{waits};
}

constexpr int kMaxWaits = 1500;
constexpr int kMaxSleeps = 3000;
constexpr int kMaxPresses = 200000;
constexpr std::size_t kTraceKept = 4096;

// Something that happens to the worker from outside (the end of the
// program), at a given step: a wait or a sleep, the moments a worker's
// thread can notice anything.
struct OutsideEvent {
  int at = -1;
  std::function<void()> action;
  int steps = 0;
  void Step() {
    if (++steps == at && action) action();
  }
};

class BudgetWaitPort : public vorrel::WaitPort {
 public:
  explicit BudgetWaitPort(OutsideEvent& outside) : outside_(outside) {}
  int64_t now = 0;

  std::unique_ptr<Timer> StartTimer(int64_t milliseconds) override {
    Spend();
    if (milliseconds < 0) std::abort();  // WaitRoutine never asks for a past time
    return std::make_unique<DueTimer>(*this, now + milliseconds);
  }
  void PumpMessages() override {}
  // No message ever arrives: the whole interval passes.
  bool WaitMessageOrInterval(int milliseconds) override {
    Spend();
    now += milliseconds;
    return false;
  }
  int64_t Milliseconds() override { return now; }

 private:
  void Spend() {
    if (++waits_ > kMaxWaits) SpendLast(true);
    outside_.Step();
  }

  class DueTimer : public Timer {
   public:
    DueTimer(BudgetWaitPort& port, int64_t due) : port_(port), due_(due) {}
    bool WaitDueOrMessage() override {
      port_.now = due_;
      return true;
    }

   private:
    BudgetWaitPort& port_;
    int64_t due_;
  };

  OutsideEvent& outside_;
  int waits_ = 0;
};

// The fake system's clock, with a budget on sleeps; it also keeps the
// fake's record of messages short, since nothing here reads it.
class BudgetClock : public vorrel::Clock {
 public:
  BudgetClock(FakeSystem& fake, OutsideEvent& outside) : fake_(fake), outside_(outside) {}
  void PreciseSleep(int ms) override {
    if (ms == -1) std::abort();  // no script line may wait without end
    if (++sleeps_ > kMaxSleeps) SpendLast(false);
    outside_.Step();
    if (fake_.trace.size() > kTraceKept) fake_.trace.clear();
    if (fake_.informationBoxes.size() > kTraceKept) fake_.informationBoxes.clear();
    fake_.PreciseSleep(ms);
  }
  // Input pauses come as deadlines: the same budget and steps as a sleep.
  void SleepUntil(std::int64_t microseconds) override {
    const std::int64_t now = fake_.Microseconds();
    const std::int64_t left = microseconds > now ? microseconds - now : 0;
    PreciseSleep(static_cast<int>(std::min<std::int64_t>((left + 999) / 1000, 1 << 30)));
  }
  std::int64_t Microseconds() override { return fake_.Microseconds(); }
  std::uint64_t TimeStampCounter() override { return fake_.TimeStampCounter(); }
  std::int64_t Milliseconds() override { return fake_.Milliseconds(); }

 private:
  FakeSystem& fake_;
  OutsideEvent& outside_;
  int sleeps_ = 0;
};

// The automation with a budget on key presses: a line into a window that
// could not be bound presses nothing and so costs no wait or sleep, however
// large its count (up to two billion).
class BudgetAutomation : public vorrel::AutomationAdapter {
 public:
  using AutomationAdapter::AutomationAdapter;
  int KeyPress(int code, int count) override {
    if (++presses_ > kMaxPresses) SpendLast(false);
    return AutomationAdapter::KeyPress(code, count);
  }

 private:
  int presses_ = 0;
};

// A client area of 48 x 32 pixels showing a fixed pattern with a distinct
// 5 x 4 mark at (20, 9).
class FrameGraphics : public vorrel::GraphicsPort {
 public:
  FrameGraphics() : frame(vorrel::MakeImage(48, 32)) {
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<std::uint8_t>((i * 7) % 61);
    vorrel::Image mark = Mark();
    for (int row = 0; row < mark.height; ++row)
      std::copy_n(mark.At(0, row), mark.Stride(), frame.At(20, 9 + row));
  }
  static vorrel::Image Mark() {
    vorrel::Image mark = vorrel::MakeImage(5, 4);
    for (std::size_t i = 0; i < mark.pixels.size(); ++i) mark.pixels[i] = static_cast<std::uint8_t>(100 + i * 2);
    return mark;
  }
  bool DescribeClient(vorrel::WindowHandle, vorrel::ClientView& view) override {
    view = {frame.width, frame.height, false, false};
    return true;
  }
  bool CopyShown(vorrel::WindowHandle, const vorrel::Rect& area, vorrel::Image& image,
                 vorrel::SurfaceSlot* = nullptr) override {
    if (area.left < 0 || area.top < 0 || area.right > frame.width || area.bottom > frame.height ||
        area.left >= area.right || area.top >= area.bottom) {
      std::abort();  // the capture asks only for pixels inside the client area
    }
    image = vorrel::MakeImage(area.right - area.left, area.bottom - area.top);
    for (int row = 0; row < image.height; ++row)
      std::copy_n(frame.At(area.left, area.top + row), image.Stride(), image.At(0, row));
    return true;
  }
  bool Render(vorrel::WindowHandle window, const vorrel::Rect& area, vorrel::Image& image,
              vorrel::SurfaceSlot* = nullptr) override {
    return CopyShown(window, area, image);
  }
  std::optional<vorrel::Image> Decode(std::span<const std::uint8_t>, vorrel::ImageSize) override {
    return std::nullopt;
  }

  vorrel::Image frame;
};

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Templates the seed scripts name, by a fixed absolute path (the working
// folder is the caller's): "mark.bmp" is in the picture, "other.bmp" is
// not, "broken.bmp" is cut short. Each is written whole and renamed into
// place, so runs side by side never read half a file.
constexpr const char* kTemplateFolder = "/tmp/vorrel-fuzz";

void MakeTemplates() {
  const std::filesystem::path folder = kTemplateFolder;
  std::filesystem::create_directories(folder);
  const std::vector<std::uint8_t> mark = vorrel::WriteBitmap24(FrameGraphics::Mark());
  vorrel::Image other = vorrel::MakeImage(3, 3);
  for (std::uint8_t& b : other.pixels) b = 250;
  const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
      {"mark.bmp", mark},
      {"other.bmp", vorrel::WriteBitmap24(other)},
      {"broken.bmp", std::vector<std::uint8_t>(mark.begin(), mark.begin() + 60)},
  };
  for (const auto& [name, bytes] : files) {
    const std::filesystem::path scratch = folder / (std::string(name) + "." + std::to_string(::getpid()));
    WriteFile(scratch, bytes);
    std::filesystem::rename(scratch, folder / name);
  }
}

struct Controls : vorrel::ControlsSnapshot {
  // Endless runs end after two passes: the box reads clear after that.
  bool Endless() const override { return ControlsSnapshot::Endless() && reads_++ < 3; }
  mutable int reads_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeTemplates();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);

  budgetSpent.reset();
  FakeSystem fake;
  const vorrel::WindowHandle top = fake.AddWindow(0, {100, 200, 148, 232});
  fake.AddWindow(top, {110, 210, 130, 220});
  if (flags & 4) fake.window(top).hung = true;
  if (flags & 8) fake.window(top).alive = false;
  OutsideEvent outside;
  BudgetClock clock(fake, outside);
  vorrel::PluginLibrary plugin(fake);
  FrameGraphics graphics;
  auto object = std::make_unique<vorrel::AutomationObject>(fake, clock, plugin);
  vorrel::AutomationObject& bound = *object;
  BudgetAutomation automation(std::move(object), graphics);

  Controls controls;
  controls.SetScriptText(vorrel::ScriptCleanup(vorrel::DecodeScriptBytes(file)));
  controls.SetEndless(flags & 1);
  controls.SetLoopCountText(flags & 2 ? "2" : "1");
  // One log for all inputs: a fresh one zeroes a large buffer first.
  static vorrel::RunLog log([] { return vorrel::LocalDateTime{2025, 3, 7, 9, 5, 12}; }, 256, 64);
  BudgetWaitPort wait(outside);
  vorrel::PauseCount pause{0};
  vorrel::RunEnding ending;
  constexpr int kSlot = 1;
  vorrel::WorkerEnvironment env{controls, log, wait, pause, 1920, 1080, &ending, kSlot};
  if (flags & 16) {
    // As the end of the program does it: the exit signal, then a pause.
    outside.at = 1 + (flags >> 5) * 5;
    outside.action = [&] {
      ending.BeginExit();
      pause.fetch_add(1);
    };
  }
  vorrel::RunWorker(static_cast<int64_t>(top), automation, env);
  // No box ever holds a worker, whatever its script and window.
  if (!fake.informationBoxes.empty()) __builtin_trap();
  if (budgetSpent) {
    // A worker told to stop for the exit waits at a pause point until the
    // process ends, having let go of every key and button first.
    if (ending.Exiting() && budgetSpent->waits) {
      if (!ending.Released(kSlot)) __builtin_trap();
      for (std::uint8_t state : bound.keyState)
        if (state & 0x80) __builtin_trap();
    }
    return 0;
  }
  if (ending.Exiting()) return 0;
  const std::vector<vorrel::RunLogRow> rows = log.Rows();
  if (flags & 8) {
    // A window that is gone gets no pass: its worker's one line says so,
    // and nothing follows it.
    if (rows.empty() || rows.back().message != vorrel::ClosedLogText(static_cast<int64_t>(top))) __builtin_trap();
    if (!fake.joinedTo.empty()) __builtin_trap();
    return 0;
  }
  if (flags & 4) {
    // A window that does not answer the binding gets nothing either: one
    // line says why.
    if (rows.empty() || rows.back().message != vorrel::FaultLogText(static_cast<int64_t>(top), vorrel::kNotAnsweringText))
      __builtin_trap();
    if (!fake.joinedTo.empty()) __builtin_trap();
    return 0;
  }
  // Every line but a label costs at least 50 ms, after 20 ms for the
  // binding; where lines jump, at least one pause a pass is all that is sure.
  vorrel::ParsedScript parsed = vorrel::ParseScript(controls.ScriptText());
  int64_t lines = 0;
  bool jumps = false;
  for (vorrel::ParsedAction& a : parsed.actions) {
    for (const vorrel::JumpTarget* target : a.Targets()) jumps = jumps || !target->label.empty();
    if (!(a.IsAction() && a.kind == vorrel::ActionKind::kLabel)) ++lines;
  }
  if (jumps || !parsed.Runnable()) lines = 1;
  if (wait.now < 20 + 50 * lines * 2 / ((flags & 3) ? 1 : 2)) __builtin_trap();
  // A run that ends logs its end last, and leaves no thread's input joined
  // to the target's: that would outlive the run.
  if (rows.back().message != vorrel::EndLogText(static_cast<int64_t>(top))) __builtin_trap();
  if (!fake.joinedTo.empty()) __builtin_trap();
  return 0;
}
