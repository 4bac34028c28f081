// The keyboard editor "编辑键盘动作": six key boxes that show the name of the
// last key released in them, the count and two text boxes, six kinds.
#pragma once

#include "ui/editor_window.h"
#include "ui/owned.h"

namespace vorrel {

class KeyboardEditor : public EditorWindow {
 public:
  explicit KeyboardEditor(EditorHooks& hooks)
      : EditorWindow(kKeyboardEditorDesign, KeyboardEditorLayout(), hooks) {}
  ~KeyboardEditor() override { Close(); }
  HWND Tooltips() const { return tooltips_; }

 protected:
  void OnCreated() override;
  void OnCommand(int id, int code) override;

 private:
  static LRESULT CALLBACK KeyBoxProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void AddTooltips();
  void AcceptLine();

  HWND tooltips_ = nullptr;  // a child popup: goes with the window
};

// The three radio buttons with a tooltip, and their texts.
struct RadioTooltip {
  int radio;
  const char* text;
};
inline constexpr RadioTooltip kKeyboardTooltips[] = {
    {kKeyComboRadio, "点击右边编辑框，然后按键盘"},
    {kKeyCharactersRadio, "模拟输入数字或者字母"},
    {kKeyTextRadio, "模拟输入汉字"},
};

}  // namespace vorrel
