// Reading a soak target's log: the input messages one window received, as
// tokens, and what the window itself did (soak_protocol.h).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>


namespace soak {

struct Received {
  long long us = 0;
  std::string token;  // "CHILD MESSAGE [PARAM]"
  UINT msg = 0;
  WPARAM wParam = 0;
};

// What the window itself did and said so in its log.
struct TargetEvent {
  enum class Kind { kColour, kLatePlan, kLateShown, kLateHidden };
  Kind kind = Kind::kColour;
  size_t at = 0;           // how many counted messages the window had received before it
  long long us = 0;        // shown, hidden
  int x = 0, y = 0;        // colour: the mark's first point
  bool tolerated = false;  // colour: its right point only within the pattern's tolerance
  int inMs = -1;           // plan: when the late picture shows; -1: not in this pass
};

struct WindowRecord {
  int number = 0;
  HWND hwnd = nullptr;
  bool ready = false;
  bool closed = false;
  bool marked = false;
  int heldWrites = 0;  // lines the disk refused at first and took later
  std::vector<Received> received;
  std::vector<TargetEvent> events;
};

// The token of a message, or "" for a message the check does not count.
inline std::string MessageToken(const std::string& child, UINT msg, WPARAM wp) {
  char param[16];
  switch (msg) {
    case WM_LBUTTONDOWN: return child + " LD";
    case WM_LBUTTONUP: return child + " LU";
    case WM_LBUTTONDBLCLK: return child + " LDBL";
    case WM_RBUTTONDOWN: return child + " RD";
    case WM_RBUTTONUP: return child + " RU";
    case WM_RBUTTONDBLCLK: return child + " RDBL";
    case WM_MBUTTONDOWN: return child + " MD";
    case WM_MBUTTONUP: return child + " MU";
    case WM_MBUTTONDBLCLK: return child + " MDBL";
    case WM_MOUSEWHEEL: return child + (static_cast<short>(HIWORD(wp)) < 0 ? " WHEEL -" : " WHEEL +");
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      std::snprintf(param, sizeof param, " %X", static_cast<unsigned>(wp));
      return child + (msg == WM_KEYDOWN ? " KD" : " SKD") + param;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      std::snprintf(param, sizeof param, " %X", static_cast<unsigned>(wp));
      return child + (msg == WM_KEYUP ? " KU" : " SKU") + param;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_IME_CHAR:
      std::snprintf(param, sizeof param, " %X", static_cast<unsigned>(wp));
      return child + (msg == WM_CHAR ? " CH" : msg == WM_SYSCHAR ? " SCH" : " IME") + param;
  }
  return "";
}

// A click on the window itself comes from a find line: its token carries
// the point, so a find that clicked the wrong place shows.
inline std::string TokenOf(const std::string& child, UINT msg, WPARAM wp, LPARAM lp) {
  std::string token = MessageToken(child, msg, wp);
  const bool button = msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK && msg != WM_MOUSEWHEEL;
  if (child == "top" && button && !token.empty()) {
    token += " " + std::to_string(static_cast<short>(LOWORD(lp))) + "," +
             std::to_string(static_cast<short>(HIWORD(lp)));
  }
  return token;
}

inline WindowRecord ReadWindowLog(int number, const std::string& bytes) {
  WindowRecord w;
  w.number = number;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("window ", 0) == 0) {
      w.hwnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::stoull(line.substr(7))));
    } else if (line == "ready") {
      w.ready = true;
    } else if (line == "closed") {
      w.closed = true;
    } else if (line.rfind("mark ", 0) == 0) {
      w.marked = true;
    } else if (line.rfind("held ", 0) == 0) {
      w.heldWrites += std::atoi(line.c_str() + 5);
    } else if (line.rfind("colour ", 0) == 0 || line.rfind("late ", 0) == 0) {
      TargetEvent e;
      e.at = w.received.size();
      char word[16] = {};
      long long n = 0;
      if (std::sscanf(line.c_str(), "colour %d %d %15s", &e.x, &e.y, word) == 3) {
        e.kind = TargetEvent::Kind::kColour;
        e.tolerated = std::string(word) == "near";
      } else if (line == "late none") {
        e.kind = TargetEvent::Kind::kLatePlan;
      } else if (std::sscanf(line.c_str(), "late in %lld", &n) == 1) {
        e.kind = TargetEvent::Kind::kLatePlan;
        e.inMs = static_cast<int>(n);
      } else if (std::sscanf(line.c_str(), "late %15s %lld", word, &n) == 2 &&
                 (std::string(word) == "shown" || std::string(word) == "hidden")) {
        e.kind = std::string(word) == "shown" ? TargetEvent::Kind::kLateShown : TargetEvent::Kind::kLateHidden;
        e.us = n;
      } else {
        continue;
      }
      w.events.push_back(e);
    } else if (line.rfind("msg ", 0) == 0) {
      char child[32];
      long long us = 0;
      unsigned msg = 0;
      unsigned long long wp = 0, lp = 0;
      char kind = 0;
      if (std::sscanf(line.c_str(), "msg %lld %31s %X %llX %llX %c", &us, child, &msg, &wp, &lp, &kind) != 6) continue;
      Received r{us, TokenOf(child, msg, static_cast<WPARAM>(wp), static_cast<LPARAM>(lp)), msg,
                 static_cast<WPARAM>(wp)};
      if (!r.token.empty()) w.received.push_back(r);
    }
  }
  return w;
}

// Keys and buttons that a window was last told were down. A double-click
// message reports a second click, not a press of its own: a right double
// click is down, up, double click, and leaves the button up.
inline std::vector<std::string> StillDown(const WindowRecord& w) {
  std::map<std::string, bool> down;
  for (const Received& r : w.received) {
    char key[16];
    std::snprintf(key, sizeof key, "key %X", static_cast<unsigned>(r.wParam));
    switch (r.msg) {
      case WM_KEYDOWN: case WM_SYSKEYDOWN: down[key] = true; break;
      case WM_KEYUP: case WM_SYSKEYUP: down[key] = false; break;
      case WM_LBUTTONDOWN: down["left button"] = true; break;
      case WM_LBUTTONUP: down["left button"] = false; break;
      case WM_RBUTTONDOWN: down["right button"] = true; break;
      case WM_RBUTTONUP: down["right button"] = false; break;
      case WM_MBUTTONDOWN: down["middle button"] = true; break;
      case WM_MBUTTONUP: down["middle button"] = false; break;
    }
  }
  std::vector<std::string> held;
  for (const auto& [what, isDown] : down) {
    if (isDown) held.push_back(what);
  }
  return held;
}

}  // namespace soak
