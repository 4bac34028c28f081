#include <windows.h>

#include <commctrl.h>

#include <iterator>
#include <vector>

#include "base/wide_win32.h"
#include "script/key_names.h"
#include "ui/editors/editor_lines.h"
#include "ui/editors/keyboard_editor_win32.h"

namespace vorrel {

void KeyboardEditor::OnCreated() {
  Check(kKeySingleRadio);
  for (int id : KeyboardKeyBoxes()) SetWindowSubclass(Control(id), KeyBoxProc, 1, reinterpret_cast<DWORD_PTR>(this));
  AddTooltips();
  AddKeyBoxTips();
}

void KeyboardEditor::AddKeyBoxTips() {
  keyBoxTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (!keyBoxTips_) return;
  SendMessageW(keyBoxTips_, TTM_SETMAXTIPWIDTH, 0, Scale(300, Dpi()));
  std::wstring text = Widen(kKeyBoxTip);
  for (int id : KeyboardKeyBoxes()) {
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = Handle();
    info.uId = reinterpret_cast<UINT_PTR>(Control(id));
    info.lpszText = text.data();
    SendMessageW(keyBoxTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
}

int KeyboardEditor::ControlOfBox(EditorBox box) const {
  switch (box) {
    case EditorBox::kKey1: return kKeyBox1;
    case EditorBox::kKey2: return kKeyBox2;
    case EditorBox::kKey3: return kKeyBox3;
    case EditorBox::kKey4: return kKeyBox4;
    case EditorBox::kKey5: return kKeyBox5;
    case EditorBox::kKey6: return kKeyBox6;
    case EditorBox::kCount: return kKeyCountEdit;
    case EditorBox::kCharacters: return kKeyCharactersEdit;
    case EditorBox::kText: return kKeyTextEdit;
    default: return 0;
  }
}

void KeyboardEditor::ChooseSpecialKey(HWND box, POINT screen) {
  std::vector<std::string_view> items(std::begin(kSpecialKeyNames), std::end(kSpecialKeyNames));
  items.push_back("清空");
  const int chosen = Hooks().chooseFromMenu(Handle(), screen, items);
  if (chosen < 0 || chosen >= static_cast<int>(items.size())) return;
  SetWindowTextUtf8(box, chosen < static_cast<int>(std::size(kSpecialKeyNames)) ? items[chosen] : "");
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
  if (Refused(outcome)) return;
  AppendLine(outcome.line);
  Close();
}

LRESULT CALLBACK KeyboardEditor::KeyBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self) {
  const bool emptying = wParam == VK_BACK || wParam == VK_DELETE;
  switch (msg) {
    case WM_KEYDOWN:
      // Backspace and Delete empty the box, as in any box, rather than
      // naming themselves: a set box can always be emptied.
      if (!emptying) break;
      SetWindowTextUtf8(box, "");
      return 0;
    case WM_CHAR:
      if (wParam == VK_BACK) return 0;
      break;
    case WM_KEYUP:
      if (emptying) return 0;
      [[fallthrough]];
    case WM_SYSKEYUP:
      // The last key released names itself, replacing whatever it typed.
      SetWindowTextUtf8(box, KeyNameFromCode(static_cast<int>(wParam)));
      SendMessageW(box, EM_SETSEL, 0, -1);
      // Swallowed: a released Alt or F10 would otherwise open the window menu.
      return 0;
    case WM_CONTEXTMENU: {
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (lParam == -1) {  // from the keyboard: below the box
        RECT r;
        GetWindowRect(box, &r);
        at = {r.left, r.bottom};
      }
      reinterpret_cast<KeyboardEditor*>(self)->ChooseSpecialKey(box, at);
      return 0;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, KeyBoxProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(box, msg, wParam, lParam);
}

}  // namespace vorrel
