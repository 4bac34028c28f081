// The window that keyboard messages for a bound window go to: the control
// where the user's own typing would land. A program's main window (what a
// keyword search lists) passes keys on to nothing: typed into its frame,
// text goes nowhere while the run reports success.
#pragma once

#include "automation/window_system.h"

namespace vorrel {

class KeyboardReceiver {
 public:
  explicit KeyboardReceiver(WindowSystem& windows) : windows_(windows) {}

  // A new binding: no control clicked yet, none searched.
  void Forget();
  // A button message of this binding went to `window`.
  void NoteButtonMessage(WindowHandle bound, WindowHandle window);

  // The receiver for `bound`, in this order:
  // 1. the window with the keyboard focus in the bound window's thread, when
  //    it lies inside the bound window (the system reports a focus only for
  //    the thread of the window in front);
  // 2. the control inside the bound window that last received a button
  //    message (a click on a field, then typing: forms fill in the
  //    background);
  // 3. for a bound top-level window, its first visible, enabled descendant
  //    (depth first, in Z order) that takes text: an edit or rich-edit
  //    control, or one whose WM_GETDLGCODE asks for characters;
  // 4. the bound window itself.
  // A bound child window (a control, as a pick or "记事本" lists) has no
  // descendants to choose from and keeps the keys itself.
  WindowHandle For(WindowHandle bound);

 private:
  bool Inside(WindowHandle bound, WindowHandle window);
  WindowHandle TextControl(WindowHandle bound);
  WindowHandle FindTextControl(WindowHandle window, bool& answering);
  bool TakesText(WindowHandle window, bool& answering);

  WindowSystem& windows_;
  WindowHandle clicked_ = 0;
  // The search of rule 3 is remembered for its bound window while the
  // control found stays usable; asking every control at every key would
  // cost a message round trip each.
  WindowHandle searchedIn_ = 0;
  WindowHandle textControl_ = 0;
};

}  // namespace vorrel
