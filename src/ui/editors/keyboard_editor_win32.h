// The keyboard editor "编辑键盘动作": six key boxes that show the name of the
// last key released in them, the count and two text boxes, six kinds.
#pragma once

#include "ui/editors/editor_window_win32.h"
#include "ui/kit/owned_win32.h"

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
  int ControlOfBox(EditorBox box) const override;

 private:
  static LRESULT CALLBACK KeyBoxProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void AddTooltips();
  void AddKeyBoxTips();
  // The keys a key box cannot take by being pressed, chosen from its menu.
  void ChooseSpecialKey(HWND box, POINT screen);
  void AcceptLine();

  HWND tooltips_ = nullptr;     // a child popup: goes with the window
  HWND keyBoxTips_ = nullptr;   // the same for the key boxes' own tip
};

// A key box empties on Backspace and Delete and closes the editor on Escape;
// those keys are set from the box's right-click menu instead, which offers
// these names in this order, then "清空".
inline constexpr std::string_view kSpecialKeyNames[] = {"退格键", "Del键", "Esc键"};
inline constexpr std::string_view kKeyBoxTip =
    "点一下本框，再按要设置的键。退格键或Delete键清空本框；要设置退格键、Del键或Esc键，请在本框上点右键选择。";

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
