// The schedule strip on real controls with a real 500 ms timer: the
// countdown text, one start at the set second (from a stepped clock and from
// the machine's own clock), the timer resting while a start shows a message,
// switching off, and the wheel over the time boxes.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "base/wide_win32.h"
#include "message_pump.h"
#include "ui/main_window/schedule_strip_win32.h"

namespace vorrel::testing {
namespace {

constexpr UINT_PTR kTimerId = 42;

struct StripWindow {
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_TIMER && w == kTimerId && strip) strip->OnTimer();
    if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED && strip) strip->OnCheckClicked();
    return DefWindowProcW(h, m, w, l);
  }
  StripWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VorrelScheduleTestWindow";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"schedule", WS_POPUP | WS_VISIBLE, 0, 0, 552, 80, nullptr, nullptr,
                           wc.hInstance, nullptr);
    auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int x, int w) {
      return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, 10, w, 21, hwnd, nullptr, wc.hInstance,
                             nullptr);
    };
    controls.check = child(L"BUTTON", L"定时任务：", BS_AUTOCHECKBOX, 20, 80);
    controls.hour = child(L"EDIT", L"0", 0, 99, 21);
    controls.minute = child(L"EDIT", L"0", 0, 158, 21);
    controls.second = child(L"EDIT", L"0", 0, 214, 21);
    controls.countdown = child(L"STATIC", L"", 0, 281, 215);
  }
  ~StripWindow() {
    strip = nullptr;
    DestroyWindow(hwnd);
  }
  HWND hwnd;
  ScheduleStripControls controls;
  static inline ScheduleStrip* strip = nullptr;
};

std::string TextOf(HWND control) {
  wchar_t buffer[256] = {};
  GetWindowTextW(control, buffer, 256);
  return Narrow(buffer);
}

void SetText(HWND control, const char* text) { SetWindowTextW(control, Widen(text).c_str()); }

void Click(HWND check) {
  SendMessageW(check, BM_CLICK, 0, 0);
}

LocalDateTime At(int h, int m, int s) { return {2026, 12, 13, h, m, s}; }

TEST(ScheduleStripWin, CountsDownAndStartsOnceAtTheSecond) {
  StripWindow window;
  // A clock that moves one second at every second reading, and then stays.
  std::vector<LocalDateTime> times = {At(14, 29, 58), At(14, 29, 59), At(14, 30, 0), At(14, 30, 0), At(14, 30, 1)};
  size_t next = 0;
  std::vector<std::string> labelsAtStart;
  int starts = 0;
  ScheduleStrip strip(window.hwnd, kTimerId, window.controls, [&] {
    ++starts;
    labelsAtStart.push_back(TextOf(window.controls.countdown));
  }, [&] { return times[std::min(next++, times.size() - 1)]; });
  StripWindow::strip = &strip;
  SetText(window.controls.hour, "14");
  SetText(window.controls.minute, "30");
  SetText(window.controls.second, "00");

  Click(window.controls.check);  // the first tick comes at once
  EXPECT_TRUE(strip.Ticking());
  EXPECT_EQ(TextOf(window.controls.countdown), "距开始还有：0小时0分2秒");
  ASSERT_TRUE(PumpUntil([&] { return next >= times.size() + 2; }, 10000));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(labelsAtStart, std::vector<std::string>{"距开始还有：1天0小时0分0秒"});
  EXPECT_TRUE(strip.Ticking());  // back on for tomorrow
  EXPECT_EQ(TextOf(window.controls.countdown), "距开始还有：23小时59分59秒");

  Click(window.controls.check);
  EXPECT_FALSE(strip.Ticking());
  EXPECT_EQ(TextOf(window.controls.countdown), "");
  const size_t readings = next;
  PumpFor(1200);
  EXPECT_EQ(next, readings);  // the timer is off
}

TEST(ScheduleStripWin, TheTimerRestsWhileAStartShowsAMessage) {
  StripWindow window;
  int starts = 0, ticksDuringStart = 0;
  bool inStart = false;
  LocalDateTime now = At(8, 0, 0);
  ScheduleStrip strip(window.hwnd, kTimerId, window.controls, [&] {
    ++starts;
    inStart = true;
    // A modal message box serves messages for a while: no tick gets in.
    PumpFor(1500);
    inStart = false;
  }, [&] {
    if (inStart) ++ticksDuringStart;
    return now;
  });
  StripWindow::strip = &strip;
  SetText(window.controls.hour, "8");
  Click(window.controls.check);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ticksDuringStart, 0);
  EXPECT_TRUE(strip.Ticking());
  PumpFor(1200);
  EXPECT_EQ(starts, 1);  // the same second, seen again, starts nothing
}

TEST(ScheduleStripWin, SwitchedOffDuringTheStartMessageItStaysOff) {
  StripWindow window;
  ScheduleStrip strip(window.hwnd, kTimerId, window.controls, [&] { Click(window.controls.check); },
                      [] { return At(0, 0, 0); });
  StripWindow::strip = &strip;
  Click(window.controls.check);
  EXPECT_FALSE(strip.Ticking());
  EXPECT_EQ(SendMessageW(window.controls.check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST(ScheduleStripWin, InvalidBoxesSayTheTimeIsInvalid) {
  StripWindow window;
  int starts = 0;
  ScheduleStrip strip(window.hwnd, kTimerId, window.controls, [&] { ++starts; }, [] { return At(0, 0, 0); });
  StripWindow::strip = &strip;
  SetText(window.controls.hour, "");
  Click(window.controls.check);
  EXPECT_EQ(TextOf(window.controls.countdown), kInvalidScheduleTimeText);
  SetText(window.controls.hour, "24");
  PumpFor(700);
  EXPECT_EQ(TextOf(window.controls.countdown), kInvalidScheduleTimeText);
  EXPECT_EQ(starts, 0);
}

TEST(ScheduleStripWin, StartsAtTheSecondOfTheMachinesClock) {
  StripWindow window;
  std::vector<LocalDateTime> startedAt;
  ScheduleStrip strip(window.hwnd, kTimerId, window.controls, [&] { startedAt.push_back(NowLocal()); });
  StripWindow::strip = &strip;
  // Two seconds ahead; near midnight the test waits for the next day.
  LocalDateTime now = NowLocal();
  while (now.hour == 23 && now.minute == 59 && now.second >= 55) {
    PumpFor(1000);
    now = NowLocal();
  }
  const int target = now.hour * 3600 + now.minute * 60 + now.second + 2;
  SetText(window.controls.hour, std::to_string(target / 3600).c_str());
  SetText(window.controls.minute, std::to_string(target % 3600 / 60).c_str());
  SetText(window.controls.second, std::to_string(target % 60).c_str());
  Click(window.controls.check);
  PumpFor(4500);
  ASSERT_EQ(startedAt.size(), 1u);
  const LocalDateTime& s = startedAt[0];
  // Ticks are 500 ms apart: the start falls in the set second, or the one
  // after it on a machine too busy to tick in time.
  const int startedSecond = s.hour * 3600 + s.minute * 60 + s.second;
  EXPECT_GE(startedSecond, target);
  EXPECT_LE(startedSecond, target + 1);
}

TEST(ScheduleStripWin, WheelStepsTheBoxUnderThePointer) {
  StripWindow window;
  ScheduleStrip strip(window.hwnd, kTimerId, window.controls, [] {});
  auto centre = [](HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  SetText(window.controls.hour, "23");
  EXPECT_TRUE(strip.OnMouseWheel(centre(window.controls.hour), WHEEL_DELTA));
  EXPECT_EQ(TextOf(window.controls.hour), "23");
  EXPECT_TRUE(strip.OnMouseWheel(centre(window.controls.hour), -WHEEL_DELTA));
  EXPECT_EQ(TextOf(window.controls.hour), "22");
  SetText(window.controls.second, "0");
  EXPECT_TRUE(strip.OnMouseWheel(centre(window.controls.second), -WHEEL_DELTA));
  EXPECT_EQ(TextOf(window.controls.second), "0");
  // Half notches of a fine wheel add up to one.
  EXPECT_TRUE(strip.OnMouseWheel(centre(window.controls.minute), WHEEL_DELTA / 2));
  EXPECT_EQ(TextOf(window.controls.minute), "0");
  EXPECT_TRUE(strip.OnMouseWheel(centre(window.controls.minute), WHEEL_DELTA / 2));
  EXPECT_EQ(TextOf(window.controls.minute), "1");
  EXPECT_FALSE(strip.OnMouseWheel(centre(window.controls.countdown), WHEEL_DELTA));
}

}  // namespace
}  // namespace vorrel::testing
