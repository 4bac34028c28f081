#include "ui/main_window/main_window_ports_win32.h"

#include <windows.h>

#include "engine/automation_adapter.h"
#include "targets/window_picking.h"

namespace vorrel {

MainWindowPorts SystemMainWindowPorts() {
  return MainWindowPorts{
      SystemWaitPort(),
      SystemThreadPort(),
      SystemWindowTree(),
      SystemPlacingWindows(),
      [] { return NewSystemAutomation(); },
      LocateWindow,
      VirtualScreen,
      WindowUnderCursor,
      [](int64_t window) { return IsWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(window))) != FALSE; },
  };
}

}  // namespace vorrel
