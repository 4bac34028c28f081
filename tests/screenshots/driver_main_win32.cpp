// Drives a running vorrel.exe for the screenshots, as a user would: types a
// script, searches windows, presses buttons, changes the page, sends the
// window to the tray and brings it back. Only messages that cross processes
// safely are used (characters, clicks, keys, WM_COMMAND).
//   screenshot-driver DESKTOP fill | page2 | tray | schedule | mouse | keyboard | delay | find |
//                     delaynote | capture | help
// DESKTOP names the Wine virtual desktop the program runs on.
#include <windows.h>

#include <string>

#include "ui/app_messages.h"
#include "ui/editor_layouts.h"
#include "ui/main_window_layout.h"

namespace {

HWND FindMain() {
  for (int i = 0; i < 200; ++i) {
    if (HWND h = FindWindowW(L"VorrelMainWindow", nullptr)) return h;
    Sleep(100);
  }
  return nullptr;
}

void Type(HWND control, const std::wstring& text) {
  for (wchar_t ch : text) SendMessageW(control, WM_CHAR, ch, 1);
}

HWND FindEditor(const wchar_t* caption) {
  for (int i = 0; i < 50; ++i) {
    if (HWND h = FindWindowW(L"VorrelEditorWindow", caption)) return h;
    Sleep(100);
  }
  return nullptr;
}

void Press(HWND main, int id) { SendMessageW(GetDlgItem(main, id), BM_CLICK, 0, 0); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  // FindWindow looks at the calling thread's desktop only.
  // The desktop appears with the program; wait for it as for the window.
  HDESK desk = nullptr;
  for (int i = 0; i < 200 && !desk; ++i) {
    desk = OpenDesktopW(argv[1], 0, FALSE, GENERIC_ALL);
    if (!desk) Sleep(100);
  }
  if (!desk || !SetThreadDesktop(desk)) return 1;
  HWND main = FindMain();
  if (!main) return 1;
  const std::wstring what = argv[2];
  if (what == L"fill") {
    Type(GetDlgItem(main, vorrel::kActionArea),
         L"鼠标左键单击,120,245\r键盘单个按键,F5键,2\r延时,1500,毫秒\r键盘输入文本,你好 Vorrel\r");
    Type(GetDlgItem(main, vorrel::kKeywordEdit), L"Vorrel");
    Press(main, vorrel::kFindWindowsButton);
    Press(main, vorrel::kPauseButton);
    Press(main, vorrel::kResumeButton);
  } else if (what == L"page2") {
    HWND tabs = GetDlgItem(main, vorrel::kTabs);
    SendMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(tabs, WM_KEYUP, VK_RIGHT, 0);
  } else if (what == L"tray") {
    SendMessageW(main, WM_COMMAND, vorrel::kMinimiseToTrayItem, 0);
    Sleep(500);
    PostMessageW(main, vorrel::kAppTray, 1, WM_LBUTTONUP);
    Sleep(GetDoubleClickTime() + 500);
  } else if (what == L"schedule") {
    Press(main, vorrel::kScheduleButton);
    SetWindowTextW(GetDlgItem(main, vorrel::kStartHourEdit), L"8");
    SetWindowTextW(GetDlgItem(main, vorrel::kStartMinuteEdit), L"30");
    SetWindowTextW(GetDlgItem(main, vorrel::kStartSecondEdit), L"0");
    Press(main, vorrel::kScheduleCheck);
    Sleep(1200);
  } else if (what == L"mouse" || what == L"keyboard" || what == L"delay" || what == L"find") {
    const int button = what == L"mouse"      ? vorrel::kMouseEditorButton
                       : what == L"keyboard" ? vorrel::kKeyboardEditorButton
                       : what == L"delay"    ? vorrel::kDelayEditorButton
                                             : vorrel::kFindImageEditorButton;
    // The editors open modeless beside the main window: a post, so the
    // driver does not wait on the editor's creation.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(main, button)));
    Sleep(1500);
  } else if (what == L"recorder") {
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(vorrel::kRecordItem, 0), 0);
    Sleep(1500);
  } else if (what == L"delaynote") {
    // A value the line cannot carry: the editor says so next to its box.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(vorrel::kDelayEditorButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main, vorrel::kDelayEditorButton)));
    HWND editor = FindEditor(L"编辑延时动作");
    if (!editor) return 1;
    SetWindowTextW(GetDlgItem(editor, vorrel::kDelayMsEdit), L"1,5");
    PostMessageW(GetDlgItem(editor, vorrel::kDelayOk), BM_CLICK, 0, 0);
    Sleep(1500);
  } else if (what == L"capture") {
    // The overlay over the frozen screen, the find-image editor stepped aside.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(vorrel::kFindImageEditorButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main, vorrel::kFindImageEditorButton)));
    HWND editor = FindEditor(L"编辑找图动作");
    if (!editor) return 1;
    PostMessageW(GetDlgItem(editor, vorrel::kFindCaptureButton), BM_CLICK, 0, 0);
    Sleep(1500);
  } else if (what == L"help") {
    // No document where the program looks: the help window says why.
    PostMessageW(main, WM_COMMAND, vorrel::kInstructionsItem, 0);
    Sleep(5000);
  } else {
    return 1;
  }
  return 0;
}
