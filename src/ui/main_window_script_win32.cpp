// The action area: its count, clear, open (from the dialog or a dropped
// file), save and the right-click menu.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include "base/file_io.h"
#include "base/wide_win32.h"
#include "script/script_file.h"
#include "ui/kept_script.h"
#include "ui/main_window.h"
#include "ui/main_window_layout.h"
#include "ui/script_area.h"

namespace vorrel {
namespace {

constexpr const char* kNoticeCaption = "友情提示";
// At most this many characters are named when a save cannot use code page 936.
constexpr size_t kMostNamedCharacters = 8;
// The edit commands' ids in the right-click menu: far from every id of the
// menu bar, whose items share the menu.
constexpr UINT kFirstEditItem = 0xE100;
// The message by which the system hands the names of dropped files over to
// a program of higher integrity.
constexpr UINT kCopyGlobalData = 0x0049;

EditState AreaEditState(HWND area) {
  DWORD start = 0, end = 0;
  SendMessageW(area, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EditState state;
  state.canUndo = SendMessageW(area, EM_CANUNDO, 0, 0) != 0;
  state.selectionStart = static_cast<int>(start);
  state.selectionEnd = static_cast<int>(end);
  state.length = GetWindowTextLengthW(area);
  state.clipboardHasText = IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
  return state;
}

void RunEditCommand(HWND area, EditCommand command) {
  switch (command) {
    case EditCommand::kUndo: SendMessageW(area, EM_UNDO, 0, 0); break;
    case EditCommand::kCut: SendMessageW(area, WM_CUT, 0, 0); break;
    case EditCommand::kCopy: SendMessageW(area, WM_COPY, 0, 0); break;
    case EditCommand::kPaste: SendMessageW(area, WM_PASTE, 0, 0); break;
    case EditCommand::kDelete: SendMessageW(area, WM_CLEAR, 0, 0); break;
    case EditCommand::kSelectAll: SendMessageW(area, EM_SETSEL, 0, -1); break;
  }
}

// The items of `from`, as they are now (text, state, separators), added to
// `to`.
void CopyMenuItems(HMENU from, HMENU to) {
  const int count = GetMenuItemCount(from);
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = static_cast<UINT>(std::size(text));
    if (!GetMenuItemInfoW(from, i, TRUE, &item)) continue;
    item.dwTypeData = text;
    InsertMenuItemW(to, GetMenuItemCount(to), TRUE, &item);
  }
}

}  // namespace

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
  // Undoable: "撤销" takes back a line added by mistake.
  SendMessageW(area, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Widen(added).c_str()));
  SendMessageW(area, EM_SCROLLCARET, 0, 0);
  OnActionAreaChanged();
}

void MainWindow::OnActionAreaChanged() {
  const std::string text = ActionText();
  SetWindowTextUtf8(controls_[kActionCountLabel], ActionCountText(ActionCount(text)));
  snapshot_.SetScriptText(text);
  KeepSoon();
}

bool MainWindow::ActionAreaChanged() const { return ClearLosesWork(ActionText(), savedScript_); }

void MainWindow::TidyActionText(const std::string& text) {
  // Only blank lines go: what was as opened or saved stays so.
  const bool asSaved = !ActionAreaChanged();
  SetActionText(text);
  if (asSaved) savedScript_ = ActionText();
}

void MainWindow::ClearScript() {
  if (ActionAreaChanged() && !hooks_.askYesNo(kClearUnsavedQuestion, kClearUnsavedCaption)) return;
  SetActionText("");
}

void MainWindow::OpenScript() {
  std::string path = lastScriptName_;
  if (!hooks_.askFile(Handle(), false, path)) return;
  lastScriptName_ = path;
  OpenScriptFile(path);
}

void MainWindow::OpenScriptFile(const std::string& path) {
  std::string text, error;
  if (!ReadScriptFile(path, text, error)) {
    // The script in the area may be the only copy: keep it.
    ShowMessage(ScriptUnreadableText(path, error), kNoticeCaption, MB_ICONEXCLAMATION);
    return;
  }
  if (ActionAreaChanged() && !hooks_.askYesNo(OpenUnsavedQuestion(path), kClearUnsavedCaption)) return;
  lastScriptName_ = path;
  SetActionText(text);
  savedScript_ = ActionText();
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
  const std::string text = ActionText();
  std::string bytes, unencodable, error;
  // Never a "?" for a character code page 936 lacks: UTF-8, if the user
  // agrees, or nothing written.
  if (!EncodeScriptFile(text, bytes, unencodable)) {
    if (!hooks_.askYesNo(Utf8SaveQuestion(FindUnencodableCharacters(text, kMostNamedCharacters)), kNoticeCaption)) {
      return;
    }
    bytes = Utf8ScriptFileBytes(text);
  }
  if (!WriteWholeFile(target, bytes, error)) {
    ShowMessage(ScriptNotSavedText(target, error), kNoticeCaption, MB_ICONEXCLAMATION);
    return;
  }
  savedScript_ = text;
  KeepSoon();  // the file's name is kept too
}

void MainWindow::AcceptDroppedScripts() {
  DragAcceptFiles(Handle(), TRUE);
  // The program runs elevated, and the system keeps messages of programs of
  // lower integrity (Explorer) away from it: the drop's own message and the
  // two by which the system hands the dropped names over must be let in.
  for (const UINT message : {static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA), kCopyGlobalData}) {
    ChangeWindowMessageFilterEx(Handle(), message, MSGFLT_ALLOW, nullptr);
  }
}

void MainWindow::OnDropFiles(HDROP drop) {
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  std::wstring first;
  if (count > 0) {
    first.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
    first.resize(DragQueryFileW(drop, 0, first.data(), static_cast<UINT>(first.size())));
  }
  DragFinish(drop);
  if (closing_ || count == 0) return;
  if (count > 1) {
    ShowMessage("一次只能拖入一个脚本文件。", kNoticeCaption, MB_ICONEXCLAMATION);
    return;
  }
  OpenScriptFile(Narrow(first));
}

void MainWindow::PopUpScriptMenu(POINT screen) {
  HWND area = controls_[kActionArea];
  // The edit commands act where the user sees the caret and selection.
  SetFocus(area);
  OwnedMenu menu(CreatePopupMenu());
  CopyMenuItems(ScriptMenu(), menu.get());
  AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
  const EditState state = AreaEditState(area);
  for (size_t i = 0; i < kEditCommands.size(); ++i) {
    const UINT enabled = EditCommandEnabled(kEditCommands[i].command, state) ? MF_ENABLED : MF_GRAYED;
    AppendMenuW(menu.get(), MF_STRING | enabled, kFirstEditItem + i, Widen(kEditCommands[i].text).c_str());
  }
  const UINT chosen = TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                     screen.x, screen.y, 0, Handle(), nullptr);
  if (chosen >= kFirstEditItem && chosen < kFirstEditItem + kEditCommands.size()) {
    RunEditCommand(area, kEditCommands[chosen - kFirstEditItem].command);
  } else if (chosen != 0) {
    SendMessageW(Handle(), WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  }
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
