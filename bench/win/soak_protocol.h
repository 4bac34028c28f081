// What the soak's target program and the soak driver agree on.
//
// Command line: soak-target.exe --title TITLE --dir DIR [--first N] [--windows K]
// The target opens K top-level windows numbered N, N+1, ... (titles
// "TITLE N"), each on a thread of its own, so that one window that hangs
// hangs no other. Each window is small, with the children of kChildren and
// the probe's picture (tests/probe) painted by itself at kPicture; the
// windows lie side by side in a grid that leaves the program's main window
// room in the screen's bottom-right corner and its message boxes the middle
// of the screen, so that none covers another
// (Wine cannot draw a covered window of another process for a capture).
// Window 0, when asked for, lies behind the main window: the soak's idle
// reference for answer times. Window n records in DIR\target-n.log:
//   window HWND             first, once it shows
//   ready                   when its children are made and painted
//   msg MICROSECONDS CHILD MSG WPARAM LPARAM S|P
//                           every mouse, key and character message (not
//                           WM_MOUSEMOVE, hit tests or registered messages)
//   mark MICROSECONDS       on kSoakMark: every message posted before it has
//                           been handled
//   colour X Y exact|near   at each pass's first key (F1): where the colour
//                           mark's first point is from now on, and whether its
//                           right point is the pattern's colour or one within
//                           its tolerance
//   late none|in MS         at each pass's arming key (F6): the late picture
//                           does not show in this pass, or shows MS ms later
//   late shown|hidden MICROSECONDS
//                           once the late picture is painted, or painted over
//                           (a left button down on it, or the next arming key)
//   closed                  when the window is destroyed
// MSG, WPARAM and LPARAM are hexadecimal, the time stamps are the system's
// performance counter in microseconds (comparable across processes), S
// marks a sent message, P a posted one.
#pragma once

#include <windows.h>

namespace soak {

constexpr UINT kSoakHang = WM_APP + 20;  // posted: the window's thread sleeps wParam ms
constexpr UINT kSoakMark = WM_APP + 21;  // posted: log a "mark" line

// A window's client area and its children, in client coordinates of their
// parents; the soak's script (soak_script.h) clicks inside them.
constexpr int kClientWidth = 94;
constexpr int kClientHeight = 88;
struct ChildPlace {
  const char* name;
  const char* parent;
  int x, y, width, height;
};
constexpr ChildPlace kChildren[] = {
    {"plain", "top", 2, 2, 50, 44},
    {"nested", "plain", 6, 6, 22, 16},  // 8..30 x 8..24 of the window
    {"edit", "top", 2, 50, 50, 16},
};
// Where the window paints the probe's picture (its top-left part).
constexpr RECT kPicture{56, 2, 92, 62};

// The strip below the edit shows what the script's find lines look for.
// The late picture: a 16 x 16 picture the script waits for, shown in some
// passes only, some time after the pass's arming key, and gone at a left
// button down on it, as a pop-up that a click closes.
constexpr RECT kLatePicture{74, 68, 90, 84};
inline COLORREF LatePictureColour(int x, int y) {
  // Four different corners: no colour of it is transparent.
  return RGB(255 - 9 * x, 40 + 13 * y, (x * y * 3) & 0xFF);
}
// The colour mark: three points, the first at (x, y), one to its right and
// one below it, at a place of its own in every pass. The right point is
// kMarkRight or, in some passes, kMarkRightNear, which the pattern's
// tolerance (kMarkPattern) accepts.
constexpr COLORREF kMarkFirst = RGB(0x1E, 0x90, 0xC8);
constexpr COLORREF kMarkRight = RGB(0xC8, 0x50, 0x1E);
constexpr COLORREF kMarkRightNear = RGB(0xD4, 0x44, 0x26);  // each channel within 0x10
constexpr COLORREF kMarkRightFar = RGB(0xE0, 0x50, 0x1E);   // red 0x18 away
constexpr COLORREF kMarkBelow = RGB(0x28, 0xC8, 0x50);
constexpr char kMarkPattern[] = "1E90C8|1:0:C8501E-101010|0:1:28C850";
// The rectangle the script searches (right and bottom included), and where
// a pass's mark has its first point: x in [left, right), y in [top, bottom).
constexpr RECT kMarkSearch{2, 66, 72, 87};
constexpr RECT kMarkPlaces{2, 70, 68, 86};
// What the search must pass over, all before any mark in the search's order
// (row by row from the top left): the first colour alone, a mark whose right
// point lies outside the tolerance, and a whole mark outside the searched
// rectangle. CLR_INVALID leaves the window's background.
struct Decoy {
  int x, y;
  COLORREF right, below;  // beside kMarkFirst at (x, y)
};
constexpr Decoy kDecoys[] = {
    {4, 68, CLR_INVALID, CLR_INVALID},
    {10, 68, kMarkRightFar, kMarkBelow},
    {0, 70, kMarkRight, kMarkBelow},
};

// The screen's grid of windows: cells of 98 x 93 pixels, without those that
// meet the main window's place (the driver moves it to the bottom-right
// corner of the 1280 x 1024 screen) or the middle of the screen, where the
// system shows the program's message boxes (a worker's box has no owner).
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
constexpr int kCellWidth = 98, kCellHeight = 93;
constexpr RECT kMainWindowPlace{kScreenWidth - 732, kScreenHeight - 552, kScreenWidth, kScreenHeight};
constexpr RECT kMessageBoxPlace{kScreenWidth / 2 - 220, kScreenHeight / 2 - 70, kScreenWidth / 2 + 220,
                                kScreenHeight / 2 + 70};
// The outer top-left of window `number` (from 1); false when the grid is full.
inline bool CellOf(int number, POINT& at) {
  int free = 0;
  for (int row = 0; row < kScreenHeight / kCellHeight; ++row) {
    for (int column = 0; column < kScreenWidth / kCellWidth; ++column) {
      const RECT cell{column * kCellWidth, row * kCellHeight, (column + 1) * kCellWidth, (row + 1) * kCellHeight};
      RECT overlap;
      if (IntersectRect(&overlap, &cell, &kMainWindowPlace) || IntersectRect(&overlap, &cell, &kMessageBoxPlace))
        continue;
      if (++free == number) {
        at = {cell.left, cell.top};
        return true;
      }
    }
  }
  return false;
}

}  // namespace soak
