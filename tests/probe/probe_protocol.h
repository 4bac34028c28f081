// What the probe window program and the Windows tests agree on.
//
// Command line: probe.exe --title TITLE --log FILE [--windows N] [--varied-pictures]
//                          [--slow-keys MS] [--client WIDTHxHEIGHT]
//                          [--grid] [--mark] [--picture-after MS] [--popup-every N]
// With --slow-keys the edit's thread sleeps MS ms on each WM_KEYDOWN, as a
// busy program that reads its queue late.
// With --client the top-level windows are borderless, of that client size,
// all at the screen's top-left (a 1280x1024 one fills the test screen), the
// children in their usual places.
// With --varied-pictures the i-th top-level window (from 0) paints variant i
// of the picture (see PictureColour); without, every window paints variant 0.
// With --grid (and --client) the top-level windows lie in a grid on the
// screen, left to right and then down, kGridGap pixels apart, instead of
// on each other.
// With --mark each top-level window has one more child, "mark", of
// kMarkSize x kMarkSize at (kMarkX, kMarkY) of its client area, hidden until
// kShowMark is posted to the top-level window: it then shows above the
// other children painted with MarkColour, and once it is painted the log
// gets "shown NAME MICROSECONDS" (the clock of the "msg" lines). A left
// button down on it (recorded first) hides it again.
// With --picture-after the picture children show a plain face (kPlainFace)
// until MS ms after the start, then their picture. With --popup-every the
// picture is a pop-up: plain at first, shown at every N-th left button down
// on the "plain" child of its window, plain again at a left button down on
// the picture itself while it shows. Each change logs, once painted,
//   picture shown|hidden MICROSECONDS NAME
// and kShowPicture changes it too.
// The log starts with one line per window,
//   window NAME HWND CLIENT_SCREEN_X CLIENT_SCREEN_Y WIDTH HEIGHT
// (NAME is "top", "plain", "nested", "disabled", "hidden", "edit", "picture",
// suffixed with "#i" for the i-th top-level window when N > 1), then "ready".
// Every recorded message then adds
//   msg MICROSECONDS NAME HWND MSG WPARAM LPARAM S|P
// with MSG, WPARAM and LPARAM in hexadecimal, the time stamp taken from the
// performance counter (comparable across processes), and S for a sent, P for
// a posted or system-generated message. Recorded are mouse, keyboard and
// character messages, WM_NCHITTEST and registered messages (0xC000 and up).
#pragma once

#include <windows.h>

namespace probe {

// Posted to a probe top-level window.
constexpr UINT kDumpText = WM_APP + 1;  // log "text NAME UTF8TEXT" for the edit
constexpr UINT kHang = WM_APP + 2;      // the probe's thread sleeps wParam ms
constexpr UINT kQuit = WM_APP + 3;      // the probe exits at once
// Log "keys S C A LS RS LC RC LA RA": 1 where the probe's thread sees Shift,
// Ctrl, Alt and their left and right keys down, else 0.
constexpr UINT kDumpKeys = WM_APP + 4;
// Shows (wParam 1) or hides (0) the picture of the top-level window.
constexpr UINT kShowPicture = WM_APP + 5;
constexpr UINT kShowMark = WM_APP + 6;  // with --mark: show the window's mark (see above)

constexpr int kGridGap = 4;
constexpr int kMarkX = 40;
constexpr int kMarkY = 30;
constexpr int kMarkSize = 24;

// The mark's picture: squares of 4 pixels in two colours the rest of the
// probe's windows never show, so a template of it is found at its place
// only, and only while it shows.
inline COLORREF MarkColour(int x, int y) { return ((x / 4 + y / 4) % 2) ? RGB(250, 10, 200) : RGB(5, 90, 80); }

// Client rectangles of the children (client coordinates of their parents).
struct ChildPlace {
  const char* name;
  const char* parent;
  int x, y, width, height;
};

constexpr int kTopClientWidth = 400;
constexpr int kTopClientHeight = 300;
constexpr int kTopScreenX = 40;   // outer left of the first top-level window
constexpr int kTopScreenY = 40;

constexpr ChildPlace kChildren[] = {
    {"plain", "top", 10, 10, 200, 150},
    {"nested", "plain", 20, 20, 80, 60},
    {"disabled", "top", 220, 10, 80, 60},
    {"hidden", "top", 220, 80, 80, 60},
    {"edit", "top", 10, 170, 300, 24},
    {"picture", "top", 220, 200, 160, 90},
};

// The picture painted in the "picture" child, pixel by pixel: colour
// gradients with a 40 x 40 checker of 5-pixel squares at (100, 30), so a
// template cut from the gradient occurs once and one cut from the checker
// occurs many times. Variant v has every colour channel XORed with a mask of
// its own, so a template cut from one variant occurs in no other.
constexpr int kCheckerLeft = 100;
constexpr int kCheckerTop = 30;
constexpr int kCheckerSize = 40;
// The face of a picture child while its picture does not show.
constexpr COLORREF kPlainFace = RGB(212, 208, 200);
inline COLORREF PictureColour(int x, int y, int variant = 0) {
  const int mask = (variant * 0x6B) & 0xFF;
  if (x >= kCheckerLeft && x < kCheckerLeft + kCheckerSize && y >= kCheckerTop && y < kCheckerTop + kCheckerSize) {
    return ((x / 5 + y / 5) % 2) ? RGB(250 ^ mask, 250 ^ mask, 250 ^ mask) : RGB(10 ^ mask, 20 ^ mask, 30 ^ mask);
  }
  return RGB(((x * 7) & 0xFF) ^ mask, ((y * 11) & 0xFF) ^ mask, (((x ^ y) * 5) & 0xFF) ^ mask);
}

}  // namespace probe
