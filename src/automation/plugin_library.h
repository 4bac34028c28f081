// Our own library of the window operations that the automation object hands
// off as a whole: display preparation at binding and sending a whole text.
// The library's window capture and two pixel searches live beside it in
// window_capture.h and pixel_search.h: they need the system's graphics and
// no window state. One instance serves the whole process; it keeps no state between
// calls, so any thread may call it.
#pragma once

#include <string_view>

#include "automation/window_system.h"

namespace vorrel {

class PluginLibrary {
 public:
  explicit PluginLibrary(WindowSystem& windows) : windows_(windows) {}

  // Called at binding with the bound window's top-level window and the
  // display mode (1 or 3). Capture reads a window's pixels straight from the
  // window system, so there is nothing to prepare; the caller ignores it.
  int PrepareDisplay(WindowHandle rootWindow, int displayMode);

  // Makes the UTF-8 `text` arrive in `window` as if typed: one character
  // message per UTF-16 unit, so every Unicode character arrives whatever the
  // system's code page. The two options are accepted and not used. Returns 1
  // when the characters were posted, 0 when there was nothing to post to or
  // nothing to post (no window, empty text).
  int SendText(WindowHandle window, std::string_view text, int optionA, int optionB);

 private:
  WindowSystem& windows_;
};

// The process's instance over the real window system (Windows build only).
PluginLibrary& SystemPluginLibrary();

}  // namespace vorrel
