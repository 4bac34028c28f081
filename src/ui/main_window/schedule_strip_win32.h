// The schedule strip below the tab control: the check box that switches the
// daily start on and off, the three time boxes, the countdown text, and the
// 500 ms timer that drives them on a window it is given.
#pragma once

#include <windows.h>

#include <functional>

#include "base/local_time.h"
#include "engine/schedule.h"

namespace vorrel {

struct ScheduleStripControls {
  HWND check = nullptr;      // "选择框2"
  HWND hour = nullptr;       // "编辑框_开始时"
  HWND minute = nullptr;     // "编辑框_开始分"
  HWND second = nullptr;     // "编辑框_开始秒"
  HWND countdown = nullptr;  // "透明标签3"
};

class ScheduleStrip {
 public:
  // `owner` gets WM_TIMER with `timerId` and hands it to OnTimer. `startRun`
  // is called on the owner's thread at the set time; it may show a modal
  // message, and the timer rests meanwhile.
  ScheduleStrip(HWND owner, UINT_PTR timerId, ScheduleStripControls controls, std::function<void()> startRun,
                std::function<LocalDateTime()> clock = NowLocal);
  ~ScheduleStrip();
  ScheduleStrip(const ScheduleStrip&) = delete;
  ScheduleStrip& operator=(const ScheduleStrip&) = delete;

  // The check box was clicked: ticked starts the countdown, cleared stops it
  // and empties the countdown text.
  void OnCheckClicked();
  void OnTimer();
  // A wheel turn at a screen point; true when it was over a time box and
  // stepped it.
  bool OnMouseWheel(POINT screen, int wheelDelta);

  bool Ticking() const { return ticking_; }
  // The program is ending: the timer stops for good.
  void Close() {
    closed_ = true;
    StopTimer();
  }

 private:
  static LRESULT CALLBACK TimeBoxProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void StartTimer();
  void StopTimer();
  bool Checked() const;

  HWND owner_;
  UINT_PTR timerId_;
  ScheduleStripControls c_;
  std::function<void()> startRun_;
  std::function<LocalDateTime()> clock_;
  DailySchedule schedule_;
  bool ticking_ = false;
  bool closed_ = false;
  bool starting_ = false;
  // Wheel turns smaller than a notch (fine-grained wheels) add up.
  HWND wheelBox_ = nullptr;
  int wheelRest_ = 0;
};

}  // namespace vorrel
