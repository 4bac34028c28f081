// The system's global hotkeys of one window, owned: whatever is still
// registered when this object ends is unregistered.
#pragma once

#include <windows.h>

#include <set>

#include "ui/hotkeys/hotkey_boxes.h"

namespace vorrel {

class SystemHotkeys : public HotkeyPort {
 public:
  explicit SystemHotkeys(HWND window) : window_(window) {}
  ~SystemHotkeys() override;
  SystemHotkeys(const SystemHotkeys&) = delete;
  SystemHotkeys& operator=(const SystemHotkeys&) = delete;

  bool Register(int id, int modifiers, int keyCode) override;
  void Unregister(int id) override;

  // The system's modifier flags of a hotkey modifier set.
  static UINT SystemModifiers(int modifiers);

 private:
  HWND window_;
  std::set<int> registered_;
};

}  // namespace vorrel
