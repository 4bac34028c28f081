// Hiding listed windows off the screen and bringing them back where they
// were. A listed row may be a control inside a program (the keyword "记事本"
// lists text areas, the crosshair lists what it points at): hiding always
// moves the row's top-level window, so the whole program leaves the screen
// and comes back as one.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "targets/window_picking.h"

namespace vorrel {

// What hiding and showing ask of the window system. None of it may wait for
// the window's own thread: a listed program that stopped answering must not
// freeze the caller.
class PlacingWindows {
 public:
  virtual ~PlacingWindows() = default;
  // The top-level window that contains `window` (itself when top-level);
  // 0 when the window no longer exists.
  virtual int64_t TopLevel(int64_t window) const = 0;
  virtual bool Box(int64_t window, WindowBox& box) const = 0;  // screen coordinates
  // Asks for the move without waiting for it to happen.
  virtual void MoveTo(int64_t window, int x, int y) = 0;
  // Whether the window's thread takes a message within a short time.
  virtual bool Answers(int64_t window) = 0;
  virtual void Activate(int64_t window) = 0;
};

// The windows this program has hidden, each with the place it had. Lives as
// long as the program: rows deleted after hiding leave their windows here,
// so "show all" and the program's end still bring them back.
class HiddenWindows {
 public:
  // Moves the top-level window of `window` off the screen; its place is
  // remembered unless it is already hidden here.
  void Hide(PlacingWindows& windows, int64_t window);
  // Brings the top-level window of `window` back where it was and
  // activates it when its thread answers. A window not hidden here stays
  // where it is, unless it sits at the hiding place (hidden by an earlier
  // start that ended abruptly): then it comes to the screen's corner.
  void Show(PlacingWindows& windows, int64_t window);
  // Shows each of `several` as Show does; only the last one that came back
  // is activated (each activation would take the front from the one before).
  void Show(PlacingWindows& windows, const std::vector<int64_t>& several);
  // Shows every listed window as Show does, then every other window hidden
  // here; only the last listed window that came back is activated.
  void ShowAll(PlacingWindows& windows, const std::vector<int64_t>& listed);
  // Every window hidden here back in its place, none activated: for the
  // program's end.
  void RestoreAll(PlacingWindows& windows);

  bool IsHidden(int64_t topLevel) const { return places_.contains(topLevel); }
  size_t Count() const { return places_.size(); }

 private:
  // Back in place without activating; true when the window exists.
  bool Return(PlacingWindows& windows, int64_t topLevel);
  // The top-level window of each back in place; the last that exists.
  int64_t ReturnEach(PlacingWindows& windows, const std::vector<int64_t>& several);

  std::map<int64_t, WindowBox> places_;
};

}  // namespace vorrel
