// The action area: its count, clear, open, save and the right-click menu.
#include <windows.h>

#include <commctrl.h>

#include "base/wide_win32.h"
#include "script/script_file.h"
#include "ui/main_window.h"
#include "ui/main_window_layout.h"
#include "ui/script_area.h"

namespace vorrel {

std::string MainWindow::ActionText() const { return WindowText(controls_[kActionArea]); }

void MainWindow::SetActionText(std::string_view text) {
  SetWindowTextUtf8(controls_[kActionArea], text);
  // A multi-line edit box does not report text set from outside.
  OnActionAreaChanged();
}

void MainWindow::AppendActionLine(std::string_view line) {
  HWND area = controls_[kActionArea];
  const std::string added = TextToAppend(ActionText(), line);
  const int end = GetWindowTextLengthW(area);
  SendMessageW(area, EM_SETSEL, end, end);
  SendMessageW(area, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Widen(added).c_str()));
  SendMessageW(area, EM_SCROLLCARET, 0, 0);
  OnActionAreaChanged();
}

void MainWindow::OnActionAreaChanged() {
  const std::string text = ActionText();
  SetWindowTextUtf8(controls_[kActionCountLabel], ActionCountText(ActionCount(text)));
  snapshot_.SetScriptText(text);
}

void MainWindow::ClearScript() { SetActionText(""); }

void MainWindow::OpenScript() {
  std::string path = lastScriptName_;
  if (!hooks_.askFile(Handle(), false, path)) return;
  lastScriptName_ = path;
  std::string text, error;
  if (!ReadScriptFile(path, text, error)) {
    // The script in the area may be the only copy: keep it.
    ShowMessage("无法读取脚本文件：" + path + "\r\n" + error, "友情提示", MB_ICONEXCLAMATION);
    return;
  }
  SetActionText(text);
}

void MainWindow::SaveScript() {
  std::string path = lastScriptName_;
  if (!hooks_.askFile(Handle(), true, path)) return;
  const std::string target = ScriptSavePath(path);
  // The dialog asked about the name it returned; a different final name is
  // asked about here.
  if (target != path && GetFileAttributesW(Widen(target).c_str()) != INVALID_FILE_ATTRIBUTES) {
    const bool replace = hooks_.confirmReplace
                             ? hooks_.confirmReplace(target)
                             : MessageBoxW(Handle(), Widen(target + " 已存在。\r\n要替换它吗？").c_str(), L"确认另存为",
                                           MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
    if (!replace) return;
  }
  lastScriptName_ = target;
  std::string error;
  if (!WriteScriptFile(target, ActionText(), error)) {
    ShowMessage("脚本没有保存：" + target + "\r\n" + error, "友情提示", MB_ICONEXCLAMATION);
  }
}

void MainWindow::PopUpScriptMenu(POINT screen) {
  TrackPopupMenu(ScriptMenu(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, Handle(),
                 nullptr);
}

LRESULT CALLBACK MainWindow::ActionAreaProc(HWND area, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self) {
  auto* window = reinterpret_cast<MainWindow*>(self);
  switch (msg) {
    case WM_RBUTTONDOWN: {
      POINT at;
      GetCursorPos(&at);
      window->PopUpScriptMenu(at);
      return 0;
    }
    case WM_CONTEXTMENU: {
      // From the keyboard (Shift+F10, the menu key): the same menu at the caret.
      if (lParam != -1) return 0;
      POINT at{};
      GetCaretPos(&at);
      ClientToScreen(area, &at);
      window->PopUpScriptMenu(at);
      return 0;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(area, ActionAreaProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(area, msg, wParam, lParam);
}

}  // namespace vorrel
