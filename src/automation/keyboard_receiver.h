// The window that keyboard messages for a bound window go to: the control
// where the user's own typing would land. A program's main window (what a
// keyword search lists) passes keys on to nothing, and a button or a label
// does nothing with them: typed into those, text goes nowhere while the run
// reports success.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "automation/window_system.h"

namespace vorrel {

// What a window's class says about it, by name alone.
enum class ControlClass {
  kEdit,    // an edit or rich edit control: it takes typing unless read-only
  kSystem,  // another of the system's controls (button, static, list, tool bar ...)
  kOwn,     // a class of the program's own: a canvas, a panel, a custom field
};
ControlClass ClassifyControl(std::string_view className);

class KeyboardReceiver {
 public:
  explicit KeyboardReceiver(WindowSystem& windows) : windows_(windows) {}

  // A new binding: no control clicked yet, none searched, nothing asked.
  void Forget();
  // A mouse button went down on `window` (a click, a double click or a
  // press; never a release or a wheel turn). A control that takes typing
  // becomes where the keys go; a click on anything else (a button, a label,
  // a check box, the bound window itself) leaves the keys where they were.
  // Which it is, is found out when keys follow (or after many clicks without
  // a key): a control is asked at most once for the binding, and clicks
  // that no key follows ask nothing.
  void NotePress(WindowHandle bound, WindowHandle window);

  // The receiver for `bound`, in this order:
  // 1. the window with the keyboard focus in the bound window's thread, when
  //    it lies inside the bound window and takes typing;
  // 2. the last control inside the bound window that was clicked and takes
  //    typing (a click on a field, then typing: forms fill in the
  //    background);
  // 3. for a bound top-level window, its first visible, enabled descendant
  //    (depth first, in Z order) that is a text control: an edit or rich
  //    edit that is not read-only, or a control of the program's own class
  //    whose WM_GETDLGCODE asks for characters or all keys;
  // 4. the bound window itself.
  // A bound child window (a control, as a pick or "记事本" lists) has no
  // descendants to choose from and keeps the keys itself.
  //
  // A control takes typing when it is a text control (as in 3), or when its
  // class is the program's own and its WM_GETDLGCODE does not call it a
  // button or a static: a game's drawing surface clicked before typing keeps
  // the keys. The system's other controls (buttons, labels, lists, tab
  // strips, tool bars) never do, whatever they answer.
  WindowHandle For(WindowHandle bound);

 private:
  // What is known of a control, kept for the binding: its class (asked of
  // the system once) and, for a class of the program's own, its answer to
  // WM_GETDLGCODE (asked of the program once, when it is needed). A
  // program serving many workers must not be asked at every key.
  struct Known {
    WindowHandle window = 0;
    ControlClass kind = ControlClass::kOwn;
    bool asked = false;
    bool answered = false;
    std::uint32_t code = 0;
  };

  bool Inside(WindowHandle bound, WindowHandle window);
  // The newest of the clicks not yet looked at that takes typing becomes
  // `clicked_`.
  void SettleClicks(WindowHandle bound);
  bool TakesTyping(WindowHandle window);
  bool IsTextControl(Known& control);
  // The entry of `window`, its class filled in; valid until the next call.
  Known& Look(WindowHandle window);
  // Asks the control's answer to WM_GETDLGCODE unless it was asked.
  void Ask(Known& control);
  WindowHandle TextControl(WindowHandle bound);
  WindowHandle FindTextControl(WindowHandle window, bool& answering);

  WindowSystem& windows_;
  WindowHandle clicked_ = 0;
  // Controls clicked since `clicked_`, oldest first.
  std::array<WindowHandle, 16> clicks_{};
  size_t clickCount_ = 0;
  // The search of rule 3 is remembered for its bound window while the
  // control found stays usable.
  WindowHandle searchedIn_ = 0;
  WindowHandle textControl_ = 0;
  // The controls looked at last, the oldest replaced first.
  std::array<Known, 64> known_{};
  size_t nextKnown_ = 0;
};

}  // namespace vorrel
