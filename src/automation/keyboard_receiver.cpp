#include "automation/keyboard_receiver.h"

#include <algorithm>
#include <string>

#include "automation/window_messages.h"

namespace vorrel {
namespace {

// A control busy for longer than this is skipped, not waited for.
constexpr int kDialogCodeTimeoutMs = 200;

// What a control calls itself when it is not a place to type into.
constexpr std::uint32_t kNotForTyping = msg::kDialogButton | msg::kDialogStatic | msg::kDialogRadioButton |
                                        msg::kDialogDefaultPushButton | msg::kDialogPushButton;
constexpr std::uint32_t kForTyping = msg::kDialogWantsChars | msg::kDialogWantsAllKeys;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The system's control classes other than the edits, as their names read
// in lower case: the user's and the common controls' classes.
constexpr std::string_view kSystemClasses[] = {
    "button",          "static",           "listbox",           "combobox",          "combolbox",
    "comboboxex32",    "scrollbar",        "mdiclient",         "#32770",            "#32768",
    "syslistview32",   "systreeview32",    "systabcontrol32",   "toolbarwindow32",   "rebarwindow32",
    "sysheader32",     "tooltips_class32", "syslink",           "sysdatetimepick32", "sysmonthcal32",
    "sysipaddress32",  "sysanimate32",     "syspager",          "nativefontctl",
};

ControlClass ClassifyLower(std::string_view name) {
  if (name == "edit" || name.starts_with("richedit")) return ControlClass::kEdit;
  if (name.starts_with("msctls_")) return ControlClass::kSystem;
  if (std::find(std::begin(kSystemClasses), std::end(kSystemClasses), name) != std::end(kSystemClasses)) {
    return ControlClass::kSystem;
  }
  return ControlClass::kOwn;
}

}  // namespace

ControlClass ClassifyControl(std::string_view className) {
  const std::string name = Lower(className);
  // Windows Forms names the system control it wraps: "WindowsForms10.EDIT.app.0.1ca0192_r9_ad1"
  // is an edit, "WindowsForms10.Window.8.app..." a class of the program's own.
  constexpr std::string_view kFormsPrefix = "windowsforms10.";
  if (name.starts_with(kFormsPrefix)) {
    const std::string_view rest = std::string_view(name).substr(kFormsPrefix.size());
    return ClassifyLower(rest.substr(0, rest.find('.')));
  }
  return ClassifyLower(name);
}

void KeyboardReceiver::Forget() {
  clicked_ = 0;
  clickCount_ = 0;
  searchedIn_ = 0;
  textControl_ = 0;
  known_.fill({});
  nextKnown_ = 0;
}

void KeyboardReceiver::NotePress(WindowHandle bound, WindowHandle window) {
  // A click on the bound window itself (its frame, an empty area) moves no
  // focus to a control: the last field clicked keeps the keys.
  if (!Inside(bound, window)) return;
  if (clickCount_ > 0 && clicks_[clickCount_ - 1] == window) return;
  // Many clicks and no key: what they mean is settled now, each control
  // asked once for the binding, so a script that only clicks keeps no list.
  if (clickCount_ == clicks_.size()) SettleClicks(bound);
  clicks_[clickCount_++] = window;
}

void KeyboardReceiver::SettleClicks(WindowHandle bound) {
  for (size_t i = clickCount_; i-- > 0;) {
    if (Inside(bound, clicks_[i]) && TakesTyping(clicks_[i])) {
      clicked_ = clicks_[i];
      break;
    }
  }
  clickCount_ = 0;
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
  // it are still where typing belongs. Nor does a button that took the
  // focus when it was clicked.
  const WindowHandle focus = windows_.FocusOfThread(owner.threadId);
  if (Inside(bound, focus) && TakesTyping(focus)) return focus;
  SettleClicks(bound);
  // Still typing-worthy now: a field made read-only since its click gives
  // its keys up.
  if (clicked_ != 0 && Inside(bound, clicked_) && TakesTyping(clicked_)) return clicked_;
  if (windows_.RootWindow(bound) == bound) {
    if (const WindowHandle text = TextControl(bound); text != 0) return text;
  }
  return bound;
}

bool KeyboardReceiver::IsTextControl(Known& control) {
  switch (control.kind) {
    case ControlClass::kEdit:
      // An edit's answer asks for characters also when it is read-only: its
      // style tells, read anew each time (asking the program nothing).
      return (windows_.WindowStyle(control.window) & msg::kEditReadOnly) == 0;
    case ControlClass::kSystem:
      // The system's lists, combo boxes, tab strips and calendars ask for
      // characters to pick an item by its first letter: typing for a field
      // must not go there because a contact or a page was clicked.
      return false;
    case ControlClass::kOwn:
      break;
  }
  Ask(control);
  return control.answered && (control.code & kForTyping) != 0;
}

bool KeyboardReceiver::TakesTyping(WindowHandle window) {
  Known& control = Look(window);
  if (IsTextControl(control)) return true;
  // A control of the program's own that does not answer says nothing
  // against typing either.
  return control.kind == ControlClass::kOwn && (control.code & kNotForTyping) == 0;
}

KeyboardReceiver::Known& KeyboardReceiver::Look(WindowHandle window) {
  for (Known& k : known_) {
    if (k.window == window) return k;
  }
  Known& slot = known_[nextKnown_];
  nextKnown_ = (nextKnown_ + 1) % known_.size();
  slot = {window, ClassifyControl(windows_.ClassName(window))};
  return slot;
}

void KeyboardReceiver::Ask(Known& control) {
  if (control.asked) return;
  const SendOutcome sent =
      windows_.Send(control.window, msg::kGetDialogCode, 0, 0, kDialogCodeTimeoutMs, kSendNormal);
  // A control that does not answer in time is remembered as such: it would
  // cost the time-out again at every key.
  control.asked = true;
  control.answered = sent.delivered;
  control.code = sent.delivered ? static_cast<std::uint32_t>(sent.result) : 0;
}

WindowHandle KeyboardReceiver::TextControl(WindowHandle bound) {
  const bool usable = textControl_ == 0 ||
                      (windows_.IsVisible(textControl_) && windows_.IsEnabled(textControl_) &&
                       windows_.IsDescendant(bound, textControl_) && IsTextControl(Look(textControl_)));
  if (searchedIn_ == bound && usable) return textControl_;
  bool answering = true;
  textControl_ = 0;
  for (WindowHandle child = windows_.FirstChild(bound); child != 0 && textControl_ == 0 && answering;
       child = windows_.NextSibling(child)) {
    textControl_ = FindTextControl(child, answering);
  }
  // Searched once per binding, answered or not: a busy program serving many
  // workers would otherwise be asked again at every key.
  searchedIn_ = bound;
  return textControl_;
}

WindowHandle KeyboardReceiver::FindTextControl(WindowHandle window, bool& answering) {
  // An invisible or disabled window takes no typing, nor does anything
  // inside it.
  if (!windows_.IsVisible(window) || !windows_.IsEnabled(window)) return 0;
  Known& control = Look(window);
  if (IsTextControl(control)) return window;
  // The controls of one program share few threads: one that does not
  // answer ends the search instead of costing the time-out again and again.
  if (control.kind == ControlClass::kOwn && !control.answered) {
    answering = false;
    return 0;
  }
  for (WindowHandle child = windows_.FirstChild(window); child != 0 && answering;
       child = windows_.NextSibling(child)) {
    if (const WindowHandle found = FindTextControl(child, answering); found != 0) return found;
  }
  return 0;
}

}  // namespace vorrel
