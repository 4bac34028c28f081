// An automation object that records each call with the virtual time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/automation_port.h"

namespace vorrel::testing {

class FakeAutomation : public AutomationPort {
 public:
  explicit FakeAutomation(const int64_t* clock = nullptr) : clock_(clock) {}

  struct Call {
    int64_t time;
    std::string what;
  };
  std::vector<Call> calls;
  // Found points by bitmap path; other paths are not found.
  std::map<std::string, std::pair<int, int>> images;
  ImageSearch lastSearch;
  // Found points of find-colour searches by their area, "left,top,right,bottom".
  std::map<std::string, std::pair<int, int>> colours;
  // The last colour search's area and a copy of its pattern (the search
  // points at the run's script, which goes with the run).
  Rect lastColourArea;
  PreparedColourPattern lastColourPattern;
  // Runs after each KeyPress is recorded.
  std::function<void()> onKeyPress;

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& c : calls) names.push_back(c.what);
    return names;
  }

  // What BindWindow answers.
  int bindResult = 1;
  int BindWindow(int64_t w, int d, int m, int k, int o, int e) override {
    Record("BindWindow(" + Args({w, d, m, k, o, e}) + ")");
    return bindResult;
  }
  int UnbindWindow() override { Record("UnbindWindow"); return 1; }
  void LeftClickAt(int x, int y, int w) override { Record("LeftClickAt(" + Args({x, y, w}) + ")"); }
  void MoveTo(int x, int y) override { Record("MoveTo(" + Args({x, y}) + ")"); }
  void LeftClick() override { Record("LeftClick"); }
  void LeftDoubleClick() override { Record("LeftDoubleClick"); }
  void RightClick() override { Record("RightClick"); }
  void RightDoubleClick() override { Record("RightDoubleClick"); }
  void LeftDown() override { Record("LeftDown"); }
  void LeftUp() override { Record("LeftUp"); }
  void RightDown() override { Record("RightDown"); }
  void RightUp() override { Record("RightUp"); }
  void MiddleClick() override { Record("MiddleClick"); }
  void WheelUp() override { Record("WheelUp"); }
  void WheelDown() override { Record("WheelDown"); }
  void KeyDown(int c) override { Record("KeyDown(" + Args({c}) + ")"); }
  void KeyUp(int c) override { Record("KeyUp(" + Args({c}) + ")"); }
  int KeyPress(int c, int n) override {
    Record("KeyPress(" + Args({c, n}) + ")");
    if (onKeyPress) onKeyPress();
    return n;
  }
  void KeyPressWithModifiers(int c, int m) override { Record("KeyPressWithModifiers(" + Args({c, m}) + ")"); }
  void TypeCharacters(const std::string& t, int i) override {
    Record("TypeCharacters(" + t + "," + std::to_string(i) + ")");
  }
  void SendText(const std::string& t) override { Record("SendText(" + t + ")"); }
  // Whether the window is still there, asked before each pass.
  std::function<bool()> windowExists;
  bool WindowExists(int64_t) override { return !windowExists || windowExists(); }
  int ReleaseHeldInput() override {
    Record("ReleaseHeldInput");
    return 0;
  }
  // Kept apart from `calls`: a paused worker asks for it at every look at
  // its pause count.
  void ReleaseKeyState() override { keyStateReleases.push_back(clock_ ? *clock_ : 0); }
  std::vector<int64_t> keyStateReleases;
  // What a search reports besides its result, by bitmap path (as filled).
  std::map<std::string, std::vector<SearchProblem>> problems;
  int FindImage(const ImageSearch& s, int& x, int& y, std::vector<SearchProblem>& found) override {
    lastSearch = s;
    Record("FindImage(" + s.bitmapPath + "," + std::to_string(s.direction) + ")");
    if (auto p = problems.find(s.bitmapPath); p != problems.end()) found = p->second;
    auto it = images.find(s.bitmapPath);
    if (it == images.end()) return 0;
    x = it->second.first;
    y = it->second.second;
    return 1;
  }
  // What a colour search reports besides its result, by its area.
  std::map<std::string, std::vector<SearchProblem>> colourProblems;
  int FindColour(const ColourSearch& s, int& x, int& y, std::vector<SearchProblem>& found) override {
    lastColourArea = s.area;
    if (s.pattern) lastColourPattern = *s.pattern;
    const std::string area = Args({s.area.left, s.area.top, s.area.right, s.area.bottom});
    Record("FindColour(" + area + ")");
    if (auto p = colourProblems.find(area); p != colourProblems.end()) found = p->second;
    auto it = colours.find(area);
    if (it == colours.end()) return 0;
    x = it->second.first;
    y = it->second.second;
    return 1;
  }

 private:
  static std::string Args(std::initializer_list<int64_t> values) {
    std::string text;
    for (int64_t v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
  }
  void Record(std::string what) { calls.push_back({clock_ ? *clock_ : 0, std::move(what)}); }

  const int64_t* clock_;
};

}  // namespace vorrel::testing
