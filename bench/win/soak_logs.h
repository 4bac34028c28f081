// Reading a soak target's log: the input messages one window received, cut
// into passes of the script and checked against what the script delivers.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "soak_script.h"

namespace soak {

struct Received {
  long long us = 0;
  std::string token;  // "CHILD MESSAGE [PARAM]"
  UINT msg = 0;
  WPARAM wParam = 0;
};

struct WindowRecord {
  int number = 0;
  HWND hwnd = nullptr;
  bool ready = false;
  bool closed = false;
  bool marked = false;
  std::vector<Received> received;
};

// The token of a message, or "" for a message the check does not count.
inline std::string TokenOf(const std::string& child, UINT msg, WPARAM wp) {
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
    } else if (line.rfind("msg ", 0) == 0) {
      char child[32];
      long long us = 0;
      unsigned msg = 0;
      unsigned long long wp = 0, lp = 0;
      char kind = 0;
      if (std::sscanf(line.c_str(), "msg %lld %31s %X %llX %llX %c", &us, child, &msg, &wp, &lp, &kind) != 6) continue;
      Received r{us, TokenOf(child, msg, static_cast<WPARAM>(wp)), msg, static_cast<WPARAM>(wp)};
      if (!r.token.empty()) w.received.push_back(r);
    }
  }
  return w;
}

// The tokens of one whole pass, in order.
inline std::vector<std::string> PassTokens() {
  std::vector<std::string> all;
  for (const ScriptLine& line : Script()) all.insert(all.end(), line.delivers.begin(), line.delivers.end());
  return all;
}

// One window's messages cut into passes at the first token of the script.
inline std::vector<std::vector<std::string>> Passes(const WindowRecord& w) {
  const std::string first = PassTokens().front();
  std::vector<std::vector<std::string>> passes;
  for (const Received& r : w.received) {
    if (r.token == first || passes.empty()) passes.emplace_back();
    passes.back().push_back(r.token);
  }
  return passes;
}

// What one window received against the script.
struct PassCheck {
  int whole = 0;      // passes equal to the script's, in order
  int reordered = 0;  // the script's messages, each once, in another order
  int wrong = 0;      // a message missing or doubled
  bool lastPartial = false;  // the last pass is a prefix of one (cut by the end)
  std::string firstWrong;    // the first wrong pass, for the report
  std::vector<std::string> stillDown;  // keys and buttons down at the end
};

inline std::string Join(const std::vector<std::string>& tokens) {
  std::string s;
  for (const std::string& t : tokens) s += (s.empty() ? "" : ", ") + t;
  return s;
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

inline PassCheck CheckPasses(const WindowRecord& w) {
  const std::vector<std::string> want = PassTokens();
  std::vector<std::string> wantSorted = want;
  std::sort(wantSorted.begin(), wantSorted.end());
  PassCheck check;
  const auto passes = Passes(w);
  for (size_t i = 0; i < passes.size(); ++i) {
    const std::vector<std::string>& got = passes[i];
    if (got == want) {
      ++check.whole;
      continue;
    }
    std::vector<std::string> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    if (sorted == wantSorted) {
      ++check.reordered;
      continue;
    }
    // The end of the run cuts the last pass: part of the script's messages,
    // each at most as often as a pass has it, perhaps followed by the
    // releases of what it held down.
    if (i + 1 == passes.size()) {
      std::map<std::string, int> left;
      for (const std::string& t : want) ++left[t];
      bool part = true;
      for (const std::string& t : got) {
        const bool release = t.find(" KU ") != std::string::npos || t.ends_with(" LU") || t.ends_with(" RU") ||
                             t.ends_with(" MU");
        part = part && (--left[t] >= 0 || release);
      }
      if (part) {
        check.lastPartial = true;
        continue;
      }
    }
    ++check.wrong;
    if (check.firstWrong.empty()) check.firstWrong = "pass " + std::to_string(i + 1) + ": " + Join(got);
  }
  check.stillDown = StillDown(w);
  return check;
}

}  // namespace soak
