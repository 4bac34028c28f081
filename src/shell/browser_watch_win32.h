// Watching for the browser a link was handed to. The desktop shell takes an
// address and answers at once, before any browser starts, and says nothing
// when none can (none installed, or it fails to start): the user who
// clicked the link would be left with nothing. A browser that opens comes
// to the front; when no window of another program does within a few
// seconds, the address is shown to open by hand.
#pragma once

#include <windows.h>

#include <string>

namespace vorrel {

// How long a browser has to come to the front, in milliseconds.
inline constexpr DWORD kBrowserWaitMs = 6000;

// Watches on this thread's timer (its message loop must run) from now on;
// a new watch replaces one in progress. `frontBefore` is the window that
// was in front before the address was handed on: it does not count as the
// browser. The message box the watch may show is owned by `owner` while
// that window exists.
void WatchForTheBrowser(HWND owner, std::string address, HWND frontBefore);

}  // namespace vorrel
