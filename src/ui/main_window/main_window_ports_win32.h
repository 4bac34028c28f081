// What the main window's parts ask of the system, handed to the window by
// the program's entry (SystemMainWindowPorts) so that no part reaches for
// the system from inside its handlers, and a test can hand in its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/automation_port.h"
#include "engine/thread_port.h"
#include "engine/wait_port.h"
#include "targets/hidden_windows.h"
#include "targets/window_locating.h"
#include "targets/window_tree.h"

namespace vorrel {

struct MainWindowPorts {
  // The window thread's waits: the tray's pauses, the wait for the workers
  // at the end; the workers wait through it too.
  WaitPort& wait;
  // The workers' threads.
  ThreadPort& threads;
  // The keyword search and the picker read the windows of the desktop.
  const WindowTree& windowTree;
  // Hiding and showing listed windows; the picker's top-level window.
  PlacingWindows& placing;
  // A fresh automation object for a row.
  std::function<std::shared_ptr<AutomationPort>()> newAutomation;
  // "定位": a listed window as the system answers for it now, and the
  // virtual screen its frame must lie on.
  std::function<LocatedWindow(int64_t window)> locate;
  std::function<WindowBox()> virtualScreen;
  // The window under the pointer, where the picker's crosshair is let go.
  std::function<int64_t()> windowUnderCursor;
  // Whether a listed window is still there (a start skips rows whose
  // window is gone).
  std::function<bool(int64_t window)> windowExists;
};

// The real system's.
MainWindowPorts SystemMainWindowPorts();

}  // namespace vorrel
