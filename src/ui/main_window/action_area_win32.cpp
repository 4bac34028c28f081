#include "ui/main_window/action_area_win32.h"

#include <commctrl.h>

#include "base/file_io.h"
#include "base/wide_win32.h"
#include "script/script_file.h"
#include "ui/hotkeys/settings_file_win32.h"
#include "ui/main_window/kept_script.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/main_window/script_area.h"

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

// A file on this machine's own disks: one on a share that no longer
// answers could hold the start up for many seconds.
bool OnLocalDisk(const std::string& path) {
  if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return false;
  const std::wstring root = Widen(path.substr(0, 2)) + L"\\";
  const UINT type = GetDriveTypeW(root.c_str());
  return type == DRIVE_FIXED || type == DRIVE_REMOVABLE || type == DRIVE_RAMDISK;
}

}  // namespace

ActionArea::ActionArea(const ControlSet& controls, MainWindowHooks& hooks, ControlsSnapshot& snapshot)
    : controls_(controls), hooks_(hooks), snapshot_(snapshot) {}

void ActionArea::Attach(HWND window) {
  window_ = window;
  HWND area = controls_[kActionArea];
  SendMessageW(area, EM_SETLIMITTEXT, 0, 0);
  SetWindowSubclass(area, AreaProc, 1, reinterpret_cast<DWORD_PTR>(this));
  // Files dropped on the window open as "打开脚本" opens them, from
  // Explorer too while the program runs elevated.
  DragAcceptFiles(window, TRUE);
  // The program runs elevated, and the system keeps messages of programs of
  // lower integrity (Explorer) away from it: the drop's own message and the
  // two by which the system hands the dropped names over must be let in.
  for (const UINT message : {static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA), kCopyGlobalData}) {
    ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr);
  }
}

void ActionArea::ShowMessage(const std::string& text) const {
  hooks_.showMessage(text, kNoticeCaption, MB_ICONEXCLAMATION);
}

std::string ActionArea::ActionText() const { return WindowText(controls_[kActionArea]); }

void ActionArea::SetActionText(std::string_view text) {
  SetWindowTextUtf8(controls_[kActionArea], text);
  // A multi-line edit box does not report text set from outside.
  OnChanged();
}

void ActionArea::AppendActionLine(std::string_view line) {
  HWND area = controls_[kActionArea];
  const std::string added = TextToAppend(ActionText(), line);
  const int end = GetWindowTextLengthW(area);
  SendMessageW(area, EM_SETSEL, end, end);
  // Undoable: "撤销" takes back a line added by mistake.
  SendMessageW(area, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Widen(added).c_str()));
  SendMessageW(area, EM_SCROLLCARET, 0, 0);
  OnChanged();
}

void ActionArea::OnChanged() {
  const std::string text = ActionText();
  SetWindowTextUtf8(controls_[kActionCountLabel], ActionCountText(ActionCount(text)));
  snapshot_.SetScriptText(text);
  KeepSoon();
}

bool ActionArea::Changed() const { return ClearLosesWork(ActionText(), savedScript_); }

void ActionArea::SetText(const std::string& text) {
  // Only blank lines go: what was as opened or saved stays so.
  const bool asSaved = !Changed();
  SetActionText(text);
  if (asSaved) savedScript_ = ActionText();
}

void ActionArea::ClearScript() {
  if (Changed() && !hooks_.askYesNo(kClearUnsavedQuestion, kClearUnsavedCaption)) return;
  SetActionText("");
}

void ActionArea::OpenScript() {
  std::string path = lastScriptName_;
  if (!hooks_.askFile(window_, false, path)) return;
  lastScriptName_ = path;
  OpenScriptFile(path);
}

void ActionArea::OpenScriptFile(const std::string& path) {
  std::string text, error;
  if (!ReadScriptFile(path, text, error)) {
    // The script in the area may be the only copy: keep it.
    ShowMessage("无法读取脚本文件：" + path + "\r\n" + error);
    return;
  }
  if (Changed() && !hooks_.askYesNo(OpenUnsavedQuestion(path), kClearUnsavedCaption)) return;
  lastScriptName_ = path;
  SetActionText(text);
  savedScript_ = ActionText();
}

void ActionArea::SaveScript() {
  std::string path = lastScriptName_;
  if (!hooks_.askFile(window_, true, path)) return;
  const std::string target = ScriptSavePath(path);
  // The dialog asked about the name it returned; a different final name is
  // asked about here.
  if (target != path && GetFileAttributesW(Widen(target).c_str()) != INVALID_FILE_ATTRIBUTES) {
    const bool replace = hooks_.confirmReplace
                             ? hooks_.confirmReplace(target)
                             : MessageBoxW(window_, Widen(target + " 已存在。\r\n要替换它吗？").c_str(), L"确认另存为",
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
    ShowMessage("脚本没有保存：" + target + "\r\n" + error);
    return;
  }
  savedScript_ = text;
  KeepSoon();  // the file's name is kept too
}

void ActionArea::OnDropFiles(HDROP drop) {
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  std::wstring first;
  if (count > 0) {
    first.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
    first.resize(DragQueryFileW(drop, 0, first.data(), static_cast<UINT>(first.size())));
  }
  DragFinish(drop);
  if (closing_ || count == 0) return;
  if (count > 1) {
    ShowMessage("一次只能拖入一个脚本文件。");
    return;
  }
  OpenScriptFile(Narrow(first));
}

void ActionArea::PopUpMenu(POINT screen) {
  HWND area = controls_[kActionArea];
  // The edit commands act where the user sees the caret and selection.
  SetFocus(area);
  OwnedMenu menu(CreatePopupMenu());
  CopyMenuItems(GetSubMenu(GetMenu(window_), 0), menu.get());
  AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
  const EditState state = AreaEditState(area);
  for (size_t i = 0; i < kEditCommands.size(); ++i) {
    const UINT enabled = EditCommandEnabled(kEditCommands[i].command, state) ? MF_ENABLED : MF_GRAYED;
    AppendMenuW(menu.get(), MF_STRING | enabled, kFirstEditItem + i, Widen(kEditCommands[i].text).c_str());
  }
  const UINT chosen = TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                     screen.x, screen.y, 0, window_, nullptr);
  if (chosen >= kFirstEditItem && chosen < kFirstEditItem + kEditCommands.size()) {
    RunEditCommand(area, kEditCommands[chosen - kFirstEditItem].command);
  } else if (chosen != 0) {
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  }
}

LRESULT CALLBACK ActionArea::AreaProc(HWND area, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  auto* actions = reinterpret_cast<ActionArea*>(self);
  switch (msg) {
    case WM_RBUTTONDOWN: {
      POINT at;
      GetCursorPos(&at);
      actions->PopUpMenu(at);
      return 0;
    }
    case WM_CONTEXTMENU: {
      // From the keyboard (Shift+F10, the menu key): the same menu at the caret.
      if (lParam != -1) return 0;
      POINT at{};
      GetCaretPos(&at);
      ClientToScreen(area, &at);
      actions->PopUpMenu(at);
      return 0;
    }
    case WM_NCDESTROY: RemoveWindowSubclass(area, AreaProc, 1); break;
    default:
      break;
  }
  return DefSubclassProc(area, msg, wParam, lParam);
}

void ActionArea::RestoreKept() {
  if (hooks_.keptScriptPath.empty()) hooks_.keptScriptPath = FileBesideProgram(kKeptScriptFileName);
  kept_ = std::make_unique<KeptScriptFiles>(Narrow(hooks_.keptScriptPath));
  const KeptScriptFiles::Restored restored = kept_->Restore();
  const KeptControls& kept = restored.controls;
  SetWindowTextUtf8(controls_[kKeywordEdit], kept.keyword);
  SetWindowTextUtf8(controls_[kLoopCountEdit], kept.loopCount);
  SendMessageW(controls_[kEndlessCheck], BM_SETCHECK, kept.endless ? BST_CHECKED : BST_UNCHECKED, 0);
  lastScriptName_ = kept.scriptFile;
  SetActionText(restored.text);
  // The area is as opened or saved when the file it came from still holds
  // it; anything else is work that only the backup held (so is the text of
  // a file on a share, which is not looked at now).
  std::string fileText, error;
  if (!restored.text.empty() && OnLocalDisk(kept.scriptFile) && ReadScriptFile(kept.scriptFile, fileText, error) &&
      fileText == ActionText()) {
    savedScript_ = fileText;
  }
  if (!restored.notice.empty()) {
    // Told once the window shows, not from inside its creation.
    keptNotice_ = restored.notice;
    keptNoticeTimer_.Start(window_, kKeptNoticeTimer, 0);
  }
}

KeptControls ActionArea::CurrentKeptControls() const {
  KeptControls kept;
  kept.keyword = WindowText(controls_[kKeywordEdit]);
  kept.loopCount = WindowText(controls_[kLoopCountEdit]);
  kept.endless = SendMessageW(controls_[kEndlessCheck], BM_GETCHECK, 0, 0) == BST_CHECKED;
  kept.scriptFile = lastScriptName_;
  return kept;
}

void ActionArea::KeepSoon() {
  // One write for a burst of changes, at most kKeepDelayMs after the first.
  if (kept_ && !closing_ && !keepTimer_.Running()) keepTimer_.Start(window_, kKeepTimer, kKeepDelayMs);
}

void ActionArea::KeepNow() {
  keepTimer_.Stop();
  if (!kept_) return;
  std::string path, error;
  if (kept_->Keep(ActionText(), CurrentKeptControls(), path, error)) {
    keepFailureTold_ = false;
    return;
  }
  if (keepFailureTold_) return;
  keepFailureTold_ = true;  // before the box, whose loop serves the next timer
  ShowMessage(BackupNotWrittenNotice(path, error));
}

void ActionArea::SaveKept() {
  keepTimer_.Stop();
  // Closing never waits on a question: a failed write is not told here.
  std::string path, error;
  if (kept_) kept_->Keep(ActionText(), CurrentKeptControls(), path, error);
}

bool ActionArea::OnTimer(UINT_PTR id) {
  if (id == kKeepTimer) {
    KeepNow();
    return true;
  }
  if (id == kKeptNoticeTimer) {
    keptNoticeTimer_.Stop();
    const std::string notice = std::move(keptNotice_);
    keptNotice_.clear();
    if (!notice.empty()) ShowMessage(notice);
    return true;
  }
  return false;
}

}  // namespace vorrel
