#include <windows.h>

#include <commctrl.h>

#include "base/wide_win32.h"
#include "script/parsed_script.h"
#include "ui/editors/editor_lines.h"
#include "ui/editors/editor_window_win32.h"

namespace vorrel {
namespace {

constexpr wchar_t kClassName[] = L"VorrelEditorWindow";
// No WS_CLIPCHILDREN: a group box paints only its frame, so the window must
// paint the face beneath it.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

}  // namespace

bool EditorWindow::Open() {
  if (HWND open = Handle()) {
    if (IsIconic(open)) ShowWindow(open, SW_RESTORE);
    SetWindowPos(open, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(open);
    return true;
  }
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  if (!RegisterWindowClass(kClassName, icon ? icon : LoadIconW(nullptr, IDI_APPLICATION),
                           GetSysColorBrush(COLOR_BTNFACE))) {
    return false;
  }
  // Made on the primary screen without a size: the DPI it has there lays
  // out its controls (at WM_CREATE) and sizes its frame (here) alike.
  const RECT place{0, 0, 0, 0};
  if (!CreateTopLevel(kClassName, Widen(design_.caption).c_str(), kStyle, 0, place, nullptr)) return false;
  PlaceCentred();
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
  OnCreated();
  return true;
}

void EditorWindow::PlaceCentred() {
  const SIZE frame = FrameSizeForClient(Scale(design_.ClientWidth(), dpi_), Scale(design_.ClientHeight(), dpi_),
                                        kStyle, 0, false, dpi_);
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int left = work.left + (work.right - work.left - frame.cx) / 2;
  const int top = work.top + (work.bottom - work.top - frame.cy) / 2;
  SetWindowPos(Handle(), nullptr, left, top, frame.cx, frame.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void EditorWindow::Close() {
  if (Handle()) DestroyWindow(Handle());
}

void EditorWindow::LayOut(int dpi) {
  dpi_ = dpi;
  controls_.ApplyLayout(dpi, fonts_.At(dpi));
}

LRESULT EditorWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      controls_.Create(Handle(), table_, columns_);
      LayOut(WindowDpi(Handle()));
      controls_.ShowPage(0);
      // Escape closes the editor from whichever control has the focus.
      for (const LayoutRow& row : table_) {
        if (HWND control = controls_[row.id]) SetWindowSubclass(control, EscapeProc, 2, 0);
      }
      return 0;
    case WM_COMMAND:
      // A changed box or choice takes back what was said about the old one.
      if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == BN_CLICKED) HideNote();
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) PostMessageW(Handle(), WM_CLOSE, 0, 0);
      return 0;
    case WM_MOVE:
      HideNote();  // it would stay where the box was
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) HideNote();
      return Window::HandleMessage(msg, wParam, lParam);
    case WM_DPICHANGED: {
      if (DpiOverride()) return 0;
      const RECT& r = *reinterpret_cast<const RECT*>(lParam);
      LayOut(HIWORD(wParam));
      SetWindowPos(Handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      Close();
      return 0;
    default:
      return Window::HandleMessage(msg, wParam, lParam);
  }
}

LRESULT CALLBACK EditorWindow::EscapeProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR) {
  switch (msg) {
    case WM_KEYDOWN:
      if (wParam != VK_ESCAPE) break;
      // Posted: the control must not go while it handles its own key.
      PostMessageW(GetAncestor(control, GA_ROOT), WM_CLOSE, 0, 0);
      return 0;
    case WM_CHAR:
      if (wParam == VK_ESCAPE) return 0;  // no beep from an edit box
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(control, EscapeProc, 2);
      break;
    default:
      break;
  }
  return DefSubclassProc(control, msg, wParam, lParam);
}

bool EditorWindow::Refused(const EditorOutcome& outcome) {
  if (!outcome.message.empty()) {
    Prompt(outcome.message);
    return true;
  }
  if (!outcome.note.empty()) {
    ShowNote(ControlOfBox(outcome.box), outcome.note);
    return true;
  }
  return outcome.line.empty();
}

void EditorWindow::ShowNote(int id, const std::string& text) {
  HWND box = id ? controls_[id] : nullptr;
  if (!box) {
    Prompt(text);
    return;
  }
  // The focus first: taking it raises the editor, which would then cover
  // a balloon shown before it.
  SetFocus(box);
  SendMessageW(box, EM_SETSEL, 0, -1);
  if (!note_.Show(box, text, Scale(260, dpi_))) Prompt(text);
}

void EditorWindow::HideNote() { note_.Hide(); }

bool EditorWindow::Checked(int id) const {
  return SendMessageW(controls_[id], BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void EditorWindow::Check(int id) { SendMessageW(controls_[id], BM_SETCHECK, BST_CHECKED, 0); }

int EditorWindow::FirstCheckedOf(std::span<const int> radios) const {
  for (size_t i = 0; i < radios.size(); ++i) {
    if (Checked(radios[i])) return static_cast<int>(i);
  }
  return -1;
}

std::string EditorWindow::TextOf(int id) const { return WindowText(controls_[id]); }

std::vector<std::string> EditorWindow::ScriptLabelsNow() const {
  return hooks_.scriptText ? ScriptLabels(hooks_.scriptText()) : std::vector<std::string>();
}

void EditorWindow::OfferLabels(int button, int edit) {
  const std::vector<std::string> labels = ScriptLabelsNow();
  if (labels.empty()) {
    Prompt(kNoLabelsMessage);
    return;
  }
  std::vector<std::string_view> items(labels.begin(), labels.end());
  RECT place;
  GetWindowRect(controls_[button], &place);
  const int chosen = hooks_.chooseFromMenu(Handle(), {place.left, place.bottom}, items);
  if (chosen < 0 || chosen >= static_cast<int>(labels.size())) return;
  SetWindowTextUtf8(controls_[edit], labels[chosen]);
}

FindThenFields EditorWindow::ThenFields(int waitEdit, int foundEdit, int notFoundEdit) const {
  return {TextOf(waitEdit), TextOf(foundEdit), TextOf(notFoundEdit)};
}

void EditorWindow::Prompt(std::string_view text) { hooks_.showPrompt(Handle(), std::string(text)); }

}  // namespace vorrel
