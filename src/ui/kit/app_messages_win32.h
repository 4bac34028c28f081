// The program's private window messages, all numbered from WM_APP. None
// carries a heap payload: a message says that something changed, and the
// receiver reads the store that changed.
#pragma once

#include <windows.h>

namespace vorrel {

enum AppMessage : UINT {
  // A store that other threads change has news; the receiver takes the
  // topics from its notifier (see ui/kit/notifier.h) and reads the stores.
  kAppNotify = WM_APP + 1,
  // The tray icon's events: lParam carries the mouse message.
  kAppTray = WM_APP + 2,
  // A second start of the program asks the running one to come to the
  // front (posted from the other process).
  kAppBringToFront = WM_APP + 3,
};

}  // namespace vorrel
