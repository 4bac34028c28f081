#include <windows.h>

#include <commctrl.h>

#include "base/wide_win32.h"
#include "script/key_names.h"
#include "ui/editor_lines.h"
#include "ui/keyboard_editor.h"

namespace vorrel {

void KeyboardEditor::OnCreated() {
  Check(kKeySingleRadio);
  for (int id : KeyboardKeyBoxes()) SetWindowSubclass(Control(id), KeyBoxProc, 1, 0);
  AddTooltips();
}

void KeyboardEditor::AddTooltips() {
  tooltips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!tooltips_) return;
  // Attached now rather than at the first hover: the tip shows the same.
  for (const RadioTooltip& tip : kKeyboardTooltips) {
    std::wstring text = Widen(tip.text);
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_CENTERTIP;
    info.hwnd = Handle();
    info.uId = reinterpret_cast<UINT_PTR>(Control(tip.radio));
    info.lpszText = text.data();
    SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
}

void KeyboardEditor::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  if (id == kKeyOk) AcceptLine();
  if (id == kKeyCancel) Close();
}

void KeyboardEditor::AcceptLine() {
  const int kind = FirstCheckedOf(KeyboardKindRadios());
  if (kind < 0) return;
  KeyboardFields fields;
  for (int i = 0; i < 6; ++i) fields.keys[i] = TextOf(KeyboardKeyBoxes()[i]);
  fields.count = TextOf(kKeyCountEdit);
  fields.characters = TextOf(kKeyCharactersEdit);
  fields.text = TextOf(kKeyTextEdit);
  const EditorOutcome outcome = BuildKeyboardLine(static_cast<KeyboardKind>(kind), fields);
  if (!outcome.message.empty()) {
    Prompt(outcome.message);
    return;
  }
  AppendLine(outcome.line);
  Close();
}

LRESULT CALLBACK KeyboardEditor::KeyBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (msg) {
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // The last key released names itself, replacing whatever it typed.
      SetWindowTextUtf8(box, KeyNameFromCode(static_cast<int>(wParam)));
      SendMessageW(box, EM_SETSEL, 0, -1);
      // Swallowed: a released Alt or F10 would otherwise open the window menu.
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, KeyBoxProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(box, msg, wParam, lParam);
}

}  // namespace vorrel
