// The action editors of the main window: each opened on request, at
// most one of each; asking for an open one brings it to the front.
#pragma once

#include <memory>

#include "ui/editors/delay_editor_win32.h"
#include "ui/editors/editor_window_win32.h"
#include "ui/editors/find_colour_editor_win32.h"
#include "ui/editors/find_image_editor_win32.h"
#include "ui/editors/flow_editor_win32.h"
#include "ui/editors/keyboard_editor_win32.h"
#include "ui/editors/mouse_editor_win32.h"

namespace vorrel {

class EditorSet {
 public:
  // `appendLine` receives every line an editor writes; `scriptText` gives
  // the action area's text, whose labels the editors offer. The prompt and
  // the save dialog are the system's unless a test puts its own in Hooks().
  EditorSet(std::function<void(std::string_view)> appendLine, std::function<std::string()> scriptText);
  EditorHooks& Hooks() { return hooks_; }

  MouseEditor& OpenMouse() { return Open(mouse_); }
  KeyboardEditor& OpenKeyboard() { return Open(keyboard_); }
  DelayEditor& OpenDelay() { return Open(delay_); }
  FindImageEditor& OpenFindImage() { return Open(findImage_); }
  FindColourEditor& OpenFindColour() { return Open(findColour_); }
  FlowEditor& OpenFlow() { return Open(flow_); }

  // The editor when it is open, else null.
  MouseEditor* Mouse() const { return OpenOrNull(mouse_); }
  KeyboardEditor* Keyboard() const { return OpenOrNull(keyboard_); }
  DelayEditor* Delay() const { return OpenOrNull(delay_); }
  FindImageEditor* FindImage() const { return OpenOrNull(findImage_); }
  FindColourEditor* FindColour() const { return OpenOrNull(findColour_); }
  FlowEditor* Flow() const { return OpenOrNull(flow_); }

 private:
  template <class T>
  T& Open(std::unique_ptr<T>& editor) {
    // A closed editor starts afresh: its object goes only now, never from
    // inside its own messages.
    if (!editor || !editor->IsOpen()) editor = std::make_unique<T>(hooks_);
    editor->Open();
    return *editor;
  }
  template <class T>
  static T* OpenOrNull(const std::unique_ptr<T>& editor) {
    return editor && editor->IsOpen() ? editor.get() : nullptr;
  }

  EditorHooks hooks_;
  std::unique_ptr<MouseEditor> mouse_;
  std::unique_ptr<KeyboardEditor> keyboard_;
  std::unique_ptr<DelayEditor> delay_;
  std::unique_ptr<FindImageEditor> findImage_;
  std::unique_ptr<FindColourEditor> findColour_;
  std::unique_ptr<FlowEditor> flow_;
};

}  // namespace vorrel
