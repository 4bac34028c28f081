// A note beside a box: a balloon tip whose stem points at the middle of the
// box's lower edge, with a warning title. The editors and the hotkey boxes
// say what is wrong with a value this way, next to the box it is about.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vorrel {

class NoteBalloon {
 public:
  explicit NoteBalloon(std::string_view title) : title_(title) {}
  NoteBalloon(const NoteBalloon&) = delete;
  NoteBalloon& operator=(const NoteBalloon&) = delete;

  // Shows `text` beside `box`, `maxWidth` pixels wide at most (at the box's
  // DPI); the balloon is a popup of the box's top-level window and goes
  // with it. False when no balloon could be made.
  bool Show(HWND box, const std::string& text, int maxWidth);
  void Hide();

  // What is shown, and beside which box; empty and null when nothing is.
  const std::string& Text() const { return text_; }
  HWND Box() const { return box_; }
  HWND Window() const { return tip_; }

 private:
  bool Make(HWND owner);

  std::string title_;
  HWND tip_ = nullptr;  // owned by its top-level window, which destroys it
  HWND box_ = nullptr;
  std::string text_;
};

}  // namespace vorrel
