// What a look at a window before the run (diagnosis.h) asks of the window
// system beyond what input and capture already ask (WindowSystem,
// GraphicsPort). The Windows adapter (diagnosis_port_win32.cpp) is thin;
// the native tests answer with a fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "automation/window_system.h"

namespace vorrel {

// A process's mandatory integrity level, as the system numbers it. Windows
// drops the input messages a process sends to the windows of a process at a
// higher level, and tells the sender nothing.
enum IntegrityLevel : int {
  kIntegrityUntrusted = 0x0000,
  kIntegrityLow = 0x1000,
  kIntegrityMedium = 0x2000,  // a program started by a user without elevation
  kIntegrityHigh = 0x3000,    // one run as administrator
  kIntegritySystem = 0x4000,
};

struct ClientArea {
  int width = 0;
  int height = 0;
  // The window (or its top-level window) is minimised: the size is then the
  // one its client area has when restored, which is where a script's points
  // land when messages arrive meanwhile.
  bool minimised = false;
  // false: minimised, and the system does not tell the restored size (Wine
  // does not, for a window of another process).
  bool sizeKnown = true;
};

class WindowFacts {
 public:
  virtual ~WindowFacts() = default;

  // false when `window` is no window.
  virtual bool ClientAreaOf(WindowHandle window, ClientArea& area) = 0;
  // The window's text as the system keeps it (a caption, a button's label),
  // UTF-8; asked without a message, so a hung window cannot hold the caller.
  virtual std::string Text(WindowHandle window) = 0;
  // An edit control made read only: it takes no typing.
  virtual bool ReadOnly(WindowHandle window) = 0;
  // nullopt when the level cannot be read (the process may refuse to be
  // looked at: programs run as administrator often do).
  virtual std::optional<int> ProcessIntegrity(std::uint32_t processId) = 0;
  virtual std::optional<int> OwnIntegrity() = 0;
  // The scale the window is laid out at, in dots per inch (96 is 100 %),
  // and the system's, which is the scale of every program that does not
  // choose one per monitor.
  virtual int WindowDpi(WindowHandle window) = 0;
  virtual int SystemDpi() = 0;
};

// The real one (Windows build only).
WindowFacts& SystemWindowFacts();

}  // namespace vorrel
