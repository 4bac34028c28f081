// Drives a running vorrel.exe for the screenshots, as a user would: types a
// script, searches windows, presses buttons, changes the page, sends the
// window to the tray and brings it back. Only messages that cross processes
// safely are used (characters, clicks, keys, WM_COMMAND).
//   screenshot-driver DESKTOP fill | page2 | tray | schedule | mouse | keyboard | delay | find |
//                     delaynote | hotkeynote | capture | help | helplink | recorder | recording |
//                     findwait | colour | flow | sync | syncoff
//                     maximise | check
// DESKTOP names the Wine virtual desktop the program runs on.
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shell/browser_watch_win32.h"
#include "ui/help/help_window_layout.h"
#include "ui/kit/app_messages_win32.h"
#include "ui/editors/editor_layouts.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/recorder/recorder_window_layout.h"

namespace {

// The main window once it shows with its controls: found earlier, the
// typing of "fill" went nowhere on a busy machine.
HWND FindMain() {
  for (int i = 0; i < 200; ++i) {
    HWND h = FindWindowW(L"VorrelMainWindow", nullptr);
    if (h && IsWindowVisible(h) && GetDlgItem(h, vorrel::kActionArea)) {
      Sleep(300);
      return h;
    }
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

void Place(HWND window, int x, int y) { SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }

POINT ScreenPoint(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

POINT Middle(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return ScreenPoint(window, r.right / 2, r.bottom / 2);
}

// Real input, as a user's hand makes it: it passes the recorder's hooks.
// Each event carries its own place; a button event after SetCursorPos may
// still meet the pointer where it was.
void MouseAt(POINT p, DWORD button) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = MulDiv(p.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
  in.mi.dy = MulDiv(p.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
  SendInput(1, &in, sizeof in);
  Sleep(60);
}

void ClickAt(POINT p, int times = 1) {
  MouseAt(p, 0);
  for (int i = 0; i < times; ++i) {
    MouseAt(p, MOUSEEVENTF_LEFTDOWN);
    MouseAt(p, MOUSEEVENTF_LEFTUP);
  }
  Sleep(400);
}

void TypeLetters(const char* letters) {
  for (const char* c = letters; *c; ++c) {
    INPUT in[2]{};
    for (INPUT& i : in) {
      i.type = INPUT_KEYBOARD;
      i.ki.wVk = static_cast<WORD>(*c - 'a' + 'A');
    }
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
    Sleep(80);
  }
}

// Keys pressed and let go through the system, the first held over the others.
void PressKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> in;
  for (WORD key : keys) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = key;
    in.push_back(i);
  }
  for (auto key = keys.end(); key != keys.begin();) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = *--key;
    i.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(i);
  }
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof in[0]);
  Sleep(150);
}

// The target list while the script of "fill" runs endlessly into the two
// demo windows, the second row paused from the keyboard (Ctrl+P).
void Running(HWND main) {
  Press(main, vorrel::kEndlessCheck);
  Press(main, vorrel::kStartButton);
  HWND tabs = GetDlgItem(main, vorrel::kTabs);
  SendMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageW(tabs, WM_KEYUP, VK_RIGHT, 0);
  Sleep(500);
  HWND list = GetDlgItem(main, vorrel::kTargetList);
  // Below the rows: focuses the list and selects nothing; the keys then
  // select the first row and the second.
  RECT r;
  GetClientRect(list, &r);
  ClickAt(ScreenPoint(list, r.right / 2, r.bottom - 20));
  PressKeys({VK_DOWN});
  PressKeys({VK_DOWN});
  Sleep(2500);
  PressKeys({VK_CONTROL, 'P'});
  Sleep(1500);
}

// The recorder window recording into a demo target window: the crosshair
// dragged onto it, "开始录制" pressed, two buttons clicked and a word typed.
bool Recording(HWND main) {
  HWND target = FindWindowW(L"VorrelDemoTarget", L"Vorrel 演示 1");
  if (!target) return false;
  Place(main, 10, 40);
  Place(target, 790, 40);
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(vorrel::kRecordItem, 0), 0);
  HWND recorder = FindEditor(L"录制动作");
  if (!recorder) return false;
  Place(recorder, 380, 90);
  Sleep(500);
  const POINT picker = Middle(GetDlgItem(recorder, vorrel::kRecorderPicker));
  MouseAt(picker, 0);
  MouseAt(picker, MOUSEEVENTF_LEFTDOWN);
  MouseAt(ScreenPoint(target, 200, 120), 0);
  MouseAt(ScreenPoint(target, 200, 200), MOUSEEVENTF_LEFTUP);
  ClickAt(Middle(GetDlgItem(recorder, vorrel::kRecorderStart)));
  ClickAt(ScreenPoint(target, 70, 72));      // 按钮A
  ClickAt(ScreenPoint(target, 200, 72), 2);  // 按钮B, a double click
  ClickAt(ScreenPoint(target, 100, 23));     // the edit box
  TypeLetters("vorrel");
  Sleep(300);
  // The recorder in front again: a click outside the target is not recorded.
  ClickAt(Middle(GetDlgItem(recorder, vorrel::kRecorderHint)));
  Sleep(500);
  return true;
}

void OpenEditor(HWND main, int button) {
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(main, button)));
}

void SetText(HWND editor, int id, const wchar_t* text) { SetWindowTextW(GetDlgItem(editor, id), text); }

// The overlay's window once the screen is frozen under it.
HWND FindOverlay() {
  for (int i = 0; i < 100; ++i) {
    HWND h = FindWindowW(L"VorrelCaptureOverlay", nullptr);
    if (h && IsWindowVisible(h)) return h;
    Sleep(100);
  }
  return nullptr;
}

// The find-colour editor after picking on a demo target window: three
// points on its colour squares and the area around them.
bool PickColours(HWND main) {
  HWND target = FindWindowW(L"VorrelDemoTarget", L"Vorrel 演示 1");
  if (!target) return false;
  Place(target, 0, 330);
  OpenEditor(main, vorrel::kFindColourEditorButton);
  HWND editor = FindEditor(L"编辑找色动作");
  if (!editor) return false;
  Sleep(500);
  SetText(editor, vorrel::kColourToleranceEdit, L"101010");
  PostMessageW(GetDlgItem(editor, vorrel::kColourPickButton), BM_CLICK, 0, 0);
  HWND overlay = FindOverlay();
  if (!overlay) return false;
  Sleep(500);
  for (const POINT& at : {ScreenPoint(target, 20, 140), ScreenPoint(target, 40, 140), ScreenPoint(target, 20, 160)}) {
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(overlay, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Sleep(200);
  }
  const POINT from = ScreenPoint(target, 5, 120), to = ScreenPoint(target, 80, 200);
  SetCursorPos(from.x, from.y);
  PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  Sleep(200);
  SetCursorPos(to.x, to.y);
  Sleep(400);
  PostMessageW(overlay, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  Sleep(300);
  PostMessageW(overlay, WM_RBUTTONUP, 0, 0);
  Sleep(800);
  SetText(editor, vorrel::kColourNotFoundEdit, L"空了");
  return true;
}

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
  } else if (what == L"menu") {
    // The action area's right-click menu, a word selected: a right click
    // of the user's hand, the menu left open for the picture.
    HWND area = GetDlgItem(main, vorrel::kActionArea);
    SendMessageW(area, EM_SETSEL, 0, 6);
    const POINT at = ScreenPoint(area, 70, 60);
    MouseAt(at, 0);
    MouseAt(at, MOUSEEVENTF_RIGHTDOWN);
    MouseAt(at, MOUSEEVENTF_RIGHTUP);
    Sleep(800);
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
  } else if (what == L"running") {
    Running(main);
  } else if (what == L"recording") {
    if (!Recording(main)) return 1;
  } else if (what == L"maximise") {
    // The window maximised on its desktop: the action area, the log and
    // the target list grow, the buttons keep to their groups.
    ShowWindow(main, SW_MAXIMIZE);
    Sleep(800);
  } else if (what == L"check") {
    // "检查窗口" from the target list's right-click menu, for every row.
    HWND tabs = GetDlgItem(main, vorrel::kTabs);
    SendMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(tabs, WM_KEYUP, VK_RIGHT, 0);
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(vorrel::kCheckWindowsItem, 0), 0);
    HWND check = nullptr;
    for (int i = 0; i < 50 && !check; ++i) {
      check = FindWindowW(L"VorrelDiagnosisWindow", nullptr);
      if (!check) Sleep(100);
    }
    if (!check) return 1;
    Place(check, 130, 110);
    Sleep(3000);
  } else if (what == L"sync") {
    // The first listed window chosen as the leader (a click on its row),
    // then "同步操作".
    HWND tabs = GetDlgItem(main, vorrel::kTabs);
    SendMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(tabs, WM_KEYUP, VK_RIGHT, 0);
    Sleep(500);
    ClickAt(ScreenPoint(GetDlgItem(main, vorrel::kTargetList), 60, 32));
    Press(main, vorrel::kSyncButton);
    Sleep(1500);
  } else if (what == L"syncoff") {
    // Off again, and the log on the first page says when and into how many.
    Press(main, vorrel::kSyncButton);
    HWND tabs = GetDlgItem(main, vorrel::kTabs);
    SendMessageW(tabs, WM_KEYDOWN, VK_LEFT, 0);
    SendMessageW(tabs, WM_KEYUP, VK_LEFT, 0);
    Sleep(1000);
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
  } else if (what == L"findwait") {
    // The find-image editor with a wait and the label to go on at when it
    // runs out (the guide's login example).
    OpenEditor(main, vorrel::kFindImageEditorButton);
    HWND editor = FindEditor(L"编辑找图动作");
    if (!editor) return 1;
    Sleep(500);
    SetText(editor, vorrel::kFindWaitEdit, L"20000");
    SetText(editor, vorrel::kFindNotFoundEdit, L"超时");
    Sleep(800);
  } else if (what == L"colour") {
    if (!PickColours(main)) return 1;
    Sleep(800);
  } else if (what == L"flow") {
    // A counted jump back to a label (the guide's list example).
    OpenEditor(main, vorrel::kFlowEditorButton);
    HWND editor = FindEditor(L"编辑流程动作");
    if (!editor) return 1;
    Sleep(500);
    PostMessageW(GetDlgItem(editor, vorrel::kFlowJumpRadio), BM_CLICK, 0, 0);
    SetText(editor, vorrel::kFlowJumpEdit, L"再按");
    SetText(editor, vorrel::kFlowTimesEdit, L"500");
    Sleep(800);
  } else if (what == L"hotkeynote") {
    // A letter alone pressed in the start box: refused, said beside it.
    ClickAt(Middle(GetDlgItem(main, vorrel::kStartHotkeyBox)));
    TypeLetters("a");
    Sleep(800);
  } else if (what == L"help" || what == L"helplink") {
    // No document where the program looks: the help window says why.
    PostMessageW(main, WM_COMMAND, vorrel::kInstructionsItem, 0);
    Sleep(5000);
    if (what == L"helplink") {
      // Its link, with no browser to start: the address comes in a box.
      HWND help = FindWindowW(L"VorrelHelpWindow", nullptr);
      if (!help) return 1;
      ClickAt(Middle(GetDlgItem(help, vorrel::help_window::kTutorialLabel)));
      Sleep(vorrel::kBrowserWaitMs + 1500);
    }
  } else {
    return 1;
  }
  return 0;
}
