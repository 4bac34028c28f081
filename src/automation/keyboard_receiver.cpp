#include "automation/keyboard_receiver.h"

#include <string>

#include "automation/window_messages.h"

namespace vorrel {
namespace {

// A control busy for longer than this is skipped, not waited for.
constexpr int kDialogCodeTimeoutMs = 200;

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool IsEditClass(const std::string& className) {
  const std::string name = Lower(className);
  return name == "edit" || name.starts_with("richedit");
}

}  // namespace

void KeyboardReceiver::Forget() {
  clicked_ = 0;
  searchedIn_ = 0;
  textControl_ = 0;
}

void KeyboardReceiver::NoteButtonMessage(WindowHandle bound, WindowHandle window) {
  // A click on the bound window itself (its frame, an empty area) moves no
  // focus to a control: the last field clicked keeps the keys.
  if (window != bound && windows_.IsDescendant(bound, window)) clicked_ = window;
}

bool KeyboardReceiver::Inside(WindowHandle bound, WindowHandle window) {
  return window != 0 && window != bound && windows_.IsDescendant(bound, window);
}

WindowHandle KeyboardReceiver::For(WindowHandle bound) {
  if (bound == 0 || bound == windows_.DesktopWindow()) return bound;
  const WindowOwner owner = windows_.Owner(bound);
  if (owner.threadId == 0) return bound;
  // The bound window holding the focus itself tells nothing: a frame keeps
  // the focus while its program is in the background, and the fields inside
  // it are still where typing belongs.
  const WindowHandle focus = windows_.FocusOfThread(owner.threadId);
  if (Inside(bound, focus)) return focus;
  if (clicked_ != 0 && windows_.IsWindow(clicked_) && Inside(bound, clicked_)) return clicked_;
  if (windows_.RootWindow(bound) == bound) {
    if (const WindowHandle text = TextControl(bound); text != 0) return text;
  }
  return bound;
}

WindowHandle KeyboardReceiver::TextControl(WindowHandle bound) {
  const bool usable = textControl_ == 0 || (windows_.IsVisible(textControl_) && windows_.IsEnabled(textControl_) &&
                                            windows_.IsDescendant(bound, textControl_));
  if (searchedIn_ == bound && usable) return textControl_;
  bool answering = true;
  textControl_ = 0;
  for (WindowHandle child = windows_.FirstChild(bound); child != 0 && textControl_ == 0 && answering;
       child = windows_.NextSibling(child)) {
    textControl_ = FindTextControl(child, answering);
  }
  // Asked once per binding, answered or not: a busy program serving many
  // workers would otherwise be asked again at every key.
  searchedIn_ = bound;
  return textControl_;
}

WindowHandle KeyboardReceiver::FindTextControl(WindowHandle window, bool& answering) {
  // An invisible or disabled window takes no typing, nor does anything
  // inside it.
  if (!windows_.IsVisible(window) || !windows_.IsEnabled(window)) return 0;
  if (TakesText(window, answering)) return window;
  for (WindowHandle child = windows_.FirstChild(window); child != 0 && answering;
       child = windows_.NextSibling(child)) {
    if (const WindowHandle found = FindTextControl(child, answering); found != 0) return found;
  }
  return 0;
}

bool KeyboardReceiver::TakesText(WindowHandle window, bool& answering) {
  if (IsEditClass(windows_.ClassName(window))) return true;
  const SendOutcome answer = windows_.Send(window, msg::kGetDialogCode, 0, 0, kDialogCodeTimeoutMs, kSendNormal);
  // The controls of one program share few threads: one that does not
  // answer ends the search instead of costing the time-out again and again.
  if (!answer.delivered) {
    answering = false;
    return false;
  }
  return (static_cast<unsigned>(answer.result) & msg::kDialogWantsChars) != 0;
}

}  // namespace vorrel
