#include "ui/kit/note_balloon_win32.h"

#include <commctrl.h>

#include "base/wide_win32.h"

namespace vorrel {

namespace {

TOOLINFOW ToolOf(HWND owner) {
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = owner;
  info.uId = 1;
  return info;
}

}  // namespace

bool NoteBalloon::Make(HWND owner) {
  // A balloon made for a window that has gone went with it.
  if (tip_ && IsWindow(tip_) && GetWindow(tip_, GW_OWNER) == owner) return true;
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP | TTS_BALLOON,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
  if (!tip_) return false;
  TOOLINFOW info = ToolOf(owner);
  info.uFlags = TTF_TRACK;
  info.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageW(tip_, TTM_SETTITLEW, TTI_WARNING, reinterpret_cast<LPARAM>(Widen(title_).c_str()));
  return true;
}

bool NoteBalloon::Show(HWND box, const std::string& text, int maxWidth) {
  const HWND owner = GetAncestor(box, GA_ROOT);
  if (!box || !Make(owner)) return false;
  SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, maxWidth);
  std::wstring wide = Widen(text);
  TOOLINFOW info = ToolOf(owner);
  info.lpszText = wide.data();
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
  RECT r;
  GetWindowRect(box, &r);
  SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM((r.left + r.right) / 2, r.bottom - 2));
  SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
  SetWindowPos(tip_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  box_ = box;
  text_ = text;
  return true;
}

void NoteBalloon::Hide() {
  if (text_.empty()) return;
  if (tip_ && IsWindow(tip_)) {
    TOOLINFOW info = ToolOf(GetWindow(tip_, GW_OWNER));
    SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
  }
  text_.clear();
  box_ = nullptr;
}

}  // namespace vorrel
