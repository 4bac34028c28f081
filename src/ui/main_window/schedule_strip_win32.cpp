#include "ui/main_window/schedule_strip_win32.h"

#include <commctrl.h>

#include <vector>

#include "base/wide_win32.h"

namespace vorrel {

namespace {

std::string ControlText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
  const int n = GetWindowTextW(control, buffer.data(), length + 1);
  return Narrow(std::wstring_view(buffer.data(), n > 0 ? n : 0));
}

void SetControlText(HWND control, const std::string& text) {
  const std::wstring wide = Widen(text);
  std::vector<wchar_t> buffer(wide.size() + 2);
  GetWindowTextW(control, buffer.data(), static_cast<int>(buffer.size()));
  if (wide != buffer.data()) SetWindowTextW(control, wide.c_str());
}

constexpr UINT_PTR kWheelSubclassId = 0x5357;  // "SW"

}  // namespace

// The wheel goes to the window with the focus (or, on newer systems, to
// the one under the pointer), so a time box gets it itself; an edit box
// would take it without passing it on.
LRESULT CALLBACK ScheduleStrip::TimeBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self) {
  if (msg == WM_MOUSEWHEEL) {
    const POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (reinterpret_cast<ScheduleStrip*>(self)->OnMouseWheel(screen, GET_WHEEL_DELTA_WPARAM(wParam))) return 0;
  }
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(box, TimeBoxProc, kWheelSubclassId);
  return DefSubclassProc(box, msg, wParam, lParam);
}

ScheduleStrip::ScheduleStrip(HWND owner, UINT_PTR timerId, ScheduleStripControls controls,
                             std::function<void()> startRun, std::function<LocalDateTime()> clock)
    : owner_(owner), timerId_(timerId), c_(controls), startRun_(std::move(startRun)), clock_(std::move(clock)) {
  for (HWND box : {c_.hour, c_.minute, c_.second}) {
    if (box) SetWindowSubclass(box, TimeBoxProc, kWheelSubclassId, reinterpret_cast<DWORD_PTR>(this));
  }
}

ScheduleStrip::~ScheduleStrip() {
  StopTimer();
  for (HWND box : {c_.hour, c_.minute, c_.second}) {
    if (box && IsWindow(box)) RemoveWindowSubclass(box, TimeBoxProc, kWheelSubclassId);
  }
}

bool ScheduleStrip::Checked() const { return SendMessageW(c_.check, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void ScheduleStrip::StartTimer() {
  if (closed_) return;
  ticking_ = SetTimer(owner_, timerId_, kScheduleTickMs, nullptr) != 0;
}

void ScheduleStrip::StopTimer() {
  if (ticking_) KillTimer(owner_, timerId_);
  ticking_ = false;
}

void ScheduleStrip::OnCheckClicked() {
  if (Checked()) {
    schedule_.Arm();
    StartTimer();
    OnTimer();  // the countdown shows at once, not half a second later
  } else {
    StopTimer();
    SetControlText(c_.countdown, "");
  }
}

void ScheduleStrip::OnTimer() {
  if (!ticking_ || starting_) return;
  const DailySchedule::Tick tick =
      schedule_.OnTick(clock_(), ControlText(c_.hour), ControlText(c_.minute), ControlText(c_.second));
  SetControlText(c_.countdown, tick.label);
  if (!tick.start) return;
  // The start may show a modal message: no tick runs inside it.
  StopTimer();
  starting_ = true;
  startRun_();
  starting_ = false;
  // Cleared while the message was up: it stays off.
  if (Checked()) StartTimer();
}

bool ScheduleStrip::OnMouseWheel(POINT screen, int wheelDelta) {
  // The wheel message reached the strip's window, so the pointer is over
  // it: the box whose rectangle holds the point is the one under it.
  auto over = [&](HWND box) {
    RECT r{};
    return box && IsWindowVisible(box) && GetWindowRect(box, &r) && PtInRect(&r, screen);
  };
  HWND under = nullptr;
  int top = 0;
  if (over(c_.hour)) {
    under = c_.hour;
    top = kLastHour;
  } else if (over(c_.minute) || over(c_.second)) {
    under = over(c_.minute) ? c_.minute : c_.second;
    top = kLastMinuteOrSecond;
  } else {
    return false;
  }
  if (under != wheelBox_) wheelRest_ = 0;
  wheelBox_ = under;
  wheelRest_ += wheelDelta;
  const int notches = wheelRest_ / WHEEL_DELTA;
  wheelRest_ -= notches * WHEEL_DELTA;
  if (notches != 0) SetControlText(under, StepTimeBox(ControlText(under), top, notches));
  return true;
}

}  // namespace vorrel
