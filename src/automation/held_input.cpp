#include "automation/held_input.h"

#include "automation/window_messages.h"

namespace vorrel {

int ReleaseHeldInput(AutomationObject& object) {
  int released = 0;
  for (int code = 1; code < static_cast<int>(object.keyState.size()); ++code) {
    // Read afresh each time: releasing Shift also clears its two sides.
    if (!(object.keyState[code] & 0x80)) continue;
    if (code == vk::kLButton) {
      object.LeftUp();
    } else if (code == vk::kRButton) {
      object.RightUp();
    } else if (code == vk::kMButton) {
      object.MiddleUp();
    } else {
      object.KeyUp(code);
    }
    // An inactive object (failed binding, closed window) sends nothing, but
    // the table must not claim the key stays down either.
    object.keyState[code] = 0;
    ++released;
  }
  // The key-ups above clear what the target thread was shown; this also
  // detaches from it when an up could not be delivered.
  object.ReleaseKeyState();
  return released;
}

}  // namespace vorrel
