// The action area of the real main window in the test process: when opening
// and clearing ask, how a script that code page 936 cannot hold is saved, a
// file dropped on the window, the right-click menu's edit commands, and the
// backup written a few seconds after a change.
#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "message_pump.h"
#include "probe_process.h"
#include "program_process.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/kept_script.h"
#include "ui/main_window/main_window_layout.h"
#include "xdo_input.h"

namespace vorrel::testing {
namespace {

class ScriptAreaWin : public ::testing::Test {
 protected:
  void SetUp() override {
    keptScriptPath = TempFilePath(L"kept-area") + L".txt";
    settingsPath = TempFilePath(L"area-user") + L".ini";
    RemoveKeptFiles();
    Open();
  }
  void TearDown() override {
    window.reset();
    RemoveKeptFiles();
    DeleteFileW(settingsPath.c_str());
    for (const std::string& file : files) DeleteFileW(Widen(file).c_str());
  }
  // The window as the program makes it at its start (reading what is kept).
  void Open() {
    MainWindowHooks hooks;
    hooks.showMessage = [this](const std::string& t, const std::string&, UINT) { shown.push_back(t); };
    hooks.askFile = [this](HWND, bool save, std::string& path) {
      asked.push_back((save ? "save:" : "open:") + path);
      if (answers.empty()) return false;
      path = answers.front();
      answers.pop_front();
      return true;
    };
    hooks.askYesNo = [this](const std::string& text, const std::string&) {
      questions.push_back(text);
      return yes;
    };
    hooks.requestExit = [] {};
    hooks.keptScriptPath = keptScriptPath;
    hooks.settingsPath = settingsPath;
    window = std::make_unique<MainWindow>(log, hooks);
    ASSERT_TRUE(window->Create());
    PumpFor(0);
  }
  void RemoveKeptFiles() { testing::RemoveKeptFiles(keptScriptPath); }
  std::wstring KeptControlsFile() const { return keptScriptPath.substr(0, keptScriptPath.size() - 4) + L".ini"; }

  // Ends as the program does (the window's part), then starts again.
  void Restart() {
    window->CloseForExit();
    window.reset();
    Open();
  }
  std::string Kept() const { return FileBytes(keptScriptPath); }
  static std::string FileBytes(const std::wstring& path) {
    std::string bytes, error;
    if (!ReadWholeFile(Narrow(path), bytes, error)) return "(" + error + ")";
    return bytes;
  }

  HWND C(int id) const { return window->Control(id); }
  void Click(int id) { SendMessageW(C(id), BM_CLICK, 0, 0); }
  void Type(const std::wstring& text) {
    for (wchar_t ch : text) SendMessageW(C(kActionArea), WM_CHAR, ch, 1);
  }
  // A script file in code page 936, removed after the test.
  std::string ScriptFile(const wchar_t* stem, const std::string& text) {
    const std::string path = Narrow(TempFilePath(stem)) + ".txt";
    std::string error;
    EXPECT_TRUE(WriteWholeFile(path, Utf8ToCp936(text), error)) << error;
    files.push_back(path);
    return path;
  }
  void OpenFile(const std::string& path) {
    answers.push_back(path);
    Click(kOpenScriptButton);
  }

  RunLog log;
  std::unique_ptr<MainWindow> window;
  std::wstring keptScriptPath, settingsPath;
  std::vector<std::string> shown, asked, questions, files;
  std::deque<std::string> answers;
  bool yes = false;
};

const std::string kFirst = "鼠标左键单击,10,20\r\n延时,1,秒钟\r\n";
const std::string kSecond = "键盘单个按键,F5键,1\r\n";
const std::string kOpenQuestion = "动作区的脚本还没有保存，确定要打开";

// What counts as a change: typing, an editor's line, a recording's lines
// (appended the same way), a paste; not an undo back to the opened text,
// nor the tidying a run start does.
TEST_F(ScriptAreaWin, OpeningAndClearingAskExactlyWhenTheAreaChangedSinceItWasOpenedOrSaved) {
  const std::string first = ScriptFile(L"area-first", kFirst);
  const std::string second = ScriptFile(L"area-second", kSecond);
  OpenFile(first);
  EXPECT_EQ(window->Script().ActionText(), kFirst);
  Click(kClearScriptButton);  // just opened: nothing to lose
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(window->Script().ActionText(), "");

  // Three lines from the editors, then "打开脚本": asked, and "否" keeps them.
  OpenFile(first);
  for (const char* line : {"延时,2,秒钟\r\n", "延时,3,秒钟\r\n", "延时,4,秒钟\r\n"})
    window->Script().AppendActionLine(line);
  const std::string edited = kFirst + "延时,2,秒钟\r\n延时,3,秒钟\r\n延时,4,秒钟\r\n";
  OpenFile(second);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].rfind(kOpenQuestion, 0), 0u) << questions[0];
  EXPECT_NE(questions[0].find(second), std::string::npos) << questions[0];
  EXPECT_EQ(window->Script().ActionText(), edited);
  yes = true;
  OpenFile(second);
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(window->Script().ActionText(), kSecond);

  // Typed, then undone back to the opened text: nothing to ask.
  SendMessageW(C(kActionArea), EM_SETSEL, 0, 0);
  Type(L"x");
  EXPECT_EQ(window->Script().ActionText(), "x" + kSecond);
  SendMessageW(C(kActionArea), EM_UNDO, 0, 0);
  EXPECT_EQ(window->Script().ActionText(), kSecond);
  OpenFile(first);
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(window->Script().ActionText(), kFirst);

  // An editor's line undone is no change either.
  window->Script().AppendActionLine("延时,5,秒钟\r\n");
  SendMessageW(C(kActionArea), EM_UNDO, 0, 0);
  EXPECT_EQ(window->Script().ActionText(), kFirst);
  OpenFile(second);
  EXPECT_EQ(questions.size(), 2u);

  // The start tidies the area (the blank lines go): still as opened.
  const std::string blanks = ScriptFile(L"area-blanks", "\r\n延时,1,秒钟\r\n\r\n\r\n延时,2,秒钟\r\n");
  OpenFile(blanks);
  Click(kStartButton);  // refused for the empty list, after tidying
  EXPECT_EQ(window->Script().ActionText(), "延时,1,秒钟\r\n延时,2,秒钟");
  Click(kClearScriptButton);
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(window->Script().ActionText(), "");

  // Typed and never saved: clearing asks.
  Type(L"延时");
  yes = false;
  Click(kClearScriptButton);
  EXPECT_EQ(questions.size(), 3u);
  EXPECT_EQ(window->Script().ActionText(), "延时");
}

// "保存脚本" never writes "?" for a character code page 936 lacks: it names
// each one with its line and place and offers UTF-8, which the program and
// the runner read back as the same text.
TEST_F(ScriptAreaWin, AScriptCodePage936CannotHoldIsSavedAsUtf8WhenTheUserAgrees) {
  const std::string script = "键盘输入文本,笑😀\r\n键盘输入文本,Ä好😀\r\n延时,1,秒钟";
  const std::string path = Narrow(TempFilePath(L"area-utf8")) + ".txt";
  files.push_back(path);
  window->Script().SetActionText(script);
  answers = {path};
  Click(kSaveScriptButton);  // "否": nothing written
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("第1行第9个字符“😀”（U+1F600）"), std::string::npos) << questions[0];
  EXPECT_NE(questions[0].find("第2行第8个字符“Ä”（U+00C4）"), std::string::npos) << questions[0];
  EXPECT_EQ(questions[0].find("第2行第10个字符"), std::string::npos) << "each character once: " << questions[0];
  EXPECT_EQ(GetFileAttributesW(Widen(path).c_str()), INVALID_FILE_ATTRIBUTES);

  yes = true;
  answers = {path};
  Click(kSaveScriptButton);
  EXPECT_TRUE(shown.empty());
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(path, bytes, error)) << error;
  EXPECT_EQ(bytes, "\xEF\xBB\xBF" + script);
  EXPECT_EQ(bytes.find('?'), std::string::npos);

  // Saved: clearing asks nothing; opened again, the same text.
  Click(kClearScriptButton);
  EXPECT_EQ(questions.size(), 2u);
  OpenFile(path);
  EXPECT_EQ(window->Script().ActionText(), script);
  const CliResult check = RunCli(L"check \"" + Widen(path) + L"\"");
  EXPECT_EQ(check.exitCode, 0u) << check.err;
  EXPECT_NE(check.out.find("1\t键盘输入文本\ttext=笑😀\n"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("2\t键盘输入文本\ttext=Ä好😀\n"), std::string::npos) << check.out;
}

// A drop as the system hands it over: a global block of DROPFILES with the
// wide names, each ended by a zero, and a second zero after the last.
HDROP MakeDrop(const std::vector<std::wstring>& names) {
  size_t chars = 1;
  for (const std::wstring& name : names) chars += name.size() + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* at = reinterpret_cast<wchar_t*>(drop + 1);
  for (const std::wstring& name : names) at = std::copy(name.begin(), name.end(), at) + 1;
  GlobalUnlock(block);
  return static_cast<HDROP>(block);
}

TEST_F(ScriptAreaWin, AFileDroppedOnTheWindowOpensAsOpenScriptDoesAskingFirstAboutUnsavedWork) {
  EXPECT_TRUE(GetWindowLongW(window->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  const std::string first = ScriptFile(L"drop-first", kFirst);
  const std::string second = ScriptFile(L"drop-second", kSecond);
  const auto drop = [&](const std::vector<std::wstring>& names) {
    SendMessageW(window->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(names)), 0);
  };
  drop({Widen(first)});
  EXPECT_EQ(window->Script().ActionText(), kFirst);
  EXPECT_TRUE(questions.empty());
  window->Script().AppendActionLine("延时,9,秒钟\r\n");
  drop({Widen(second)});
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].rfind(kOpenQuestion, 0), 0u) << questions[0];
  EXPECT_EQ(window->Script().ActionText(), kFirst + "延时,9,秒钟\r\n");
  yes = true;
  drop({Widen(second)});
  EXPECT_EQ(window->Script().ActionText(), kSecond);
  // The next dialog starts from the dropped file.
  Click(kOpenScriptButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "open:" + second);

  // Two files, or one that cannot be read: said, and the area stays.
  drop({Widen(first), Widen(second)});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "一次只能拖入一个脚本文件。");
  drop({L"C:\\no\\such\\folder\\script.txt"});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].rfind("无法读取脚本文件：C:\\no\\such\\folder\\script.txt", 0), 0u) << shown[1];
  EXPECT_EQ(window->Script().ActionText(), kSecond);
  EXPECT_EQ(questions.size(), 2u);
}

// What the right-click menu showed: each item's text, in brackets when it
// cannot be chosen, "-" for a separator; read from inside the menu's own
// loop. Then the item `menuChoice` (counted without separators) is chosen
// with the keyboard, or the menu closed when it is negative.
std::vector<std::string> menuItems;
int menuChoice = -1;

void CALLBACK ReadMenuAndChoose(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND menuWindow = FindWindowW(L"#32768", nullptr);
  if (!menuWindow || !IsWindowVisible(menuWindow)) {
    EndMenu();
    return;
  }
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
    wchar_t text[64] = {};
    GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
    const bool enabled = !(state & (MF_GRAYED | MF_DISABLED));
    menuItems.push_back(state & MF_SEPARATOR ? "-" : enabled ? Narrow(text) : "(" + Narrow(text) + ")");
  }
  if (menuChoice < 0) {
    PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    return;
  }
  for (int i = 0; i <= menuChoice; ++i) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "(clipboard not open)";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = Narrow(static_cast<const wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

void EmptyTheClipboard() {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

// Real right clicks on the action area: the menu "脚本" first, then the
// edit commands, each offered as the system's edit menu offers it and each
// working on the area.
TEST_F(ScriptAreaWin, TheRightClickMenuKeepsTheScriptItemsAndAddsTheEditCommands) {
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(window->Handle());
  PumpFor(100);
  EmptyTheClipboard();
  const auto rightClick = [&](int choice) {
    menuItems.clear();
    menuChoice = choice;
    SetTimer(nullptr, 0, 400, ReadMenuAndChoose);
    Xdo("mousemove " + ScreenPointOf(C(kActionArea), 30, 30) + " click 3");
    PumpFor(200);
  };
  // The enabled flags of the six edit commands, in order, as the menu had them.
  const auto editStates = [&] {
    std::string states;
    for (size_t i = menuItems.size() >= 6 ? menuItems.size() - 6 : 0; i < menuItems.size(); ++i) {
      states += menuItems[i].starts_with("(") ? '0' : '1';
    }
    return states;
  };
  constexpr int kUndo = 4, kCut = 5, kPaste = 7, kDelete = 8, kSelectAll = 9;

  rightClick(-1);  // an empty area, nothing on the clipboard
  const std::vector<std::string> expected = {"打开脚本", "保存脚本", "录制动作", "停止运行", "-",      "(撤销)",
                                             "(剪切)",   "(复制)",   "(粘贴)",   "(删除)",   "(全选)"};
  EXPECT_EQ(menuItems, expected);

  window->Script().SetActionText("延时,1,秒钟\r\n延时,2,秒钟");
  SendMessageW(C(kActionArea), EM_SETSEL, 0, 5);  // "延时,1,"
  rightClick(kCut);
  EXPECT_EQ(editStates(), "011011");  // cut, copy, delete, select all
  EXPECT_EQ(window->Script().ActionText(), "秒钟\r\n延时,2,秒钟");
  EXPECT_EQ(ClipboardText(), "延时,1,");

  rightClick(kPaste);
  EXPECT_EQ(editStates(), "100101");  // undo, paste, select all
  EXPECT_EQ(window->Script().ActionText(), "延时,1,秒钟\r\n延时,2,秒钟");
  EXPECT_EQ(WindowText(C(kActionCountLabel)), "数量：2");

  rightClick(kSelectAll);
  rightClick(kDelete);
  EXPECT_EQ(editStates(), "111110");  // all selected: no select all
  EXPECT_EQ(window->Script().ActionText(), "");
  EXPECT_EQ(WindowText(C(kActionCountLabel)), "数量：0");

  rightClick(kUndo);
  EXPECT_EQ(window->Script().ActionText(), "延时,1,秒钟\r\n延时,2,秒钟");
  EXPECT_EQ(WindowText(C(kActionCountLabel)), "数量：2");
  // The script items still do what they did: the first opens a script.
  rightClick(0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "open:");
}

constexpr DWORD kWithinTheDelay = 15000;  // kKeepDelayMs and the time a loaded machine adds

// A change reaches the backup a few seconds later, not only at the end; a
// text that code page 936 cannot hold is kept as UTF-8, every character.
TEST_F(ScriptAreaWin, AChangeReachesTheKeptFilesWithinSecondsWithEveryCharacter) {
  window->Script().SetActionText("键盘输入文本,笑😀\r\n");
  SendMessageW(C(kActionArea), EM_SETSEL, 100, 100);  // typed at the end
  Type(L"延时");
  const std::string text = "键盘输入文本,笑😀\r\n延时";
  ASSERT_TRUE(PumpUntil([&] { return Kept() == "\xEF\xBB\xBF" + text; }, kWithinTheDelay)) << Kept();

  SetWindowTextW(C(kKeywordEdit), L"记事本");
  SetWindowTextW(C(kLoopCountEdit), L"7");
  Click(kEndlessCheck);
  const std::string controls = Utf8ToCp936("窗口关键字=记事本\r\n循环次数=7\r\n无限次数=1\r\n脚本文件=\r\n");
  ASSERT_TRUE(PumpUntil([&] { return FileBytes(KeptControlsFile()) == controls; }, kWithinTheDelay))
      << FileBytes(KeptControlsFile());
  // Undone to an empty area: no backup is left behind.
  window->Script().SetActionText("");
  EXPECT_TRUE(PumpUntil([&] { return GetFileAttributesW(keptScriptPath.c_str()) == INVALID_FILE_ATTRIBUTES; },
                        kWithinTheDelay));
  EXPECT_TRUE(shown.empty());
}

// The action area, the keyword and the loop controls come back at the next
// start; an area as it was opened counts as unchanged while its file still
// holds it.
TEST_F(ScriptAreaWin, WhatWasKeptComesBackAtTheNextStart) {
  const std::string path = ScriptFile(L"kept-opened", kFirst);
  OpenFile(path);
  window->Script().AppendActionLine("延时,5,秒钟\r\n");
  SetWindowTextW(C(kKeywordEdit), L"记事本😀");
  SetWindowTextW(C(kLoopCountEdit), L"12");
  Click(kEndlessCheck);
  Restart();
  EXPECT_EQ(window->Script().ActionText(), kFirst + "延时,5,秒钟\r\n");
  EXPECT_EQ(WindowText(C(kKeywordEdit)), "记事本😀");
  EXPECT_EQ(WindowText(C(kLoopCountEdit)), "12");
  EXPECT_EQ(SendMessageW(C(kEndlessCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(window->Snapshot().Endless());
  EXPECT_EQ(window->Snapshot().LoopCountText(), "12");
  // Changed before the end and never saved: still work to ask about.
  EXPECT_TRUE(window->Script().Changed());
  asked.clear();
  Click(kOpenScriptButton);  // the dialog starts from the file opened last time
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "open:" + path);

  OpenFile(path);  // "是" is not given: the area stays
  EXPECT_EQ(questions.size(), 1u);
  yes = true;
  OpenFile(path);
  Restart();
  EXPECT_EQ(window->Script().ActionText(), kFirst);
  EXPECT_FALSE(window->Script().Changed());
  // The file changed meanwhile: the area is the only copy of its text.
  std::string error;
  ASSERT_TRUE(WriteWholeFile(path, Utf8ToCp936(kSecond), error)) << error;
  Restart();
  EXPECT_EQ(window->Script().ActionText(), kFirst);
  EXPECT_TRUE(window->Script().Changed());
  EXPECT_TRUE(shown.empty());
}

// The files beside `path` set aside as unreadable.
std::vector<std::wstring> SetAside(const std::wstring& path) {
  const std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
  const std::wstring stem = path.substr(folder.size(), path.size() - folder.size() - 4);
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW((folder + stem + L".无法读取.*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return found;
  do found.push_back(folder + data.cFileName);
  while (FindNextFileW(search, &data));
  FindClose(search);
  return found;
}

void Remove(const std::wstring& path) {
  if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
}

// A backup a crash or a power cut damaged, or one that cannot be read at
// all, is never lost: it is renamed and kept, what can be read of it is
// shown, and the user is told where it is.
TEST_F(ScriptAreaWin, ABackupThatCannotBeReadIsKeptAsideAndTheUserIsTold) {
  const std::string script = Utf8ToCp936(kFirst);
  struct Case {
    const char* name;
    std::string bytes;  // empty: a folder of the backup's name
    std::string shownStart;
  } cases[] = {
      {"zeros after the text, as a power cut leaves them", script + std::string(64, '\0'), kFirst},
      {"cut inside a character", script.substr(0, script.size() - 3), "鼠标左键单击,10,20\r\n延时,1,秒"},
      {"a folder", "", ""},
  };
  for (const Case& c : cases) {
    window.reset();
    shown.clear();
    std::string error;
    if (c.bytes.empty()) {
      ASSERT_TRUE(CreateDirectoryW(keptScriptPath.c_str(), nullptr)) << c.name;
    } else {
      ASSERT_TRUE(WriteWholeFile(Narrow(keptScriptPath), c.bytes, error)) << c.name << error;
    }
    Open();
    PumpFor(100);
    const std::string text = window->Script().ActionText();
    EXPECT_EQ(text.rfind(c.shownStart, 0), 0u) << c.name << ": " << text;
    const std::vector<std::wstring> aside = SetAside(keptScriptPath);
    ASSERT_EQ(aside.size(), 1u) << c.name;
    if (!c.bytes.empty()) {
      EXPECT_EQ(FileBytes(aside[0]), c.bytes) << c.name;
    }
    ASSERT_EQ(shown.size(), 1u) << c.name;
    EXPECT_EQ(shown[0].rfind("动作区备份无法完整读取：" + Narrow(keptScriptPath), 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("它已改名保留为：" + Narrow(aside[0])), std::string::npos) << shown[0];
    // What was shown is the backup from now on: the next start shows it
    // without a word, and the file set aside stays as it was.
    Restart();
    PumpFor(100);
    EXPECT_EQ(window->Script().ActionText(), text) << c.name;
    EXPECT_EQ(shown.size(), 1u) << c.name;
    if (!c.bytes.empty()) {
      EXPECT_EQ(FileBytes(aside[0]), c.bytes) << c.name;
    }
    for (const std::wstring& file : aside) Remove(file);
    RemoveKeptFiles();
  }
}

// A backup that cannot even be renamed (another program holds it open) is
// left as it is: not written over during the run, nor at its end.
TEST_F(ScriptAreaWin, ABackupThatCannotBeSetAsideIsNeverWrittenOver) {
  window.reset();
  const std::string bytes = Utf8ToCp936(kFirst);
  std::string error;
  ASSERT_TRUE(WriteWholeFile(Narrow(keptScriptPath), bytes, error)) << error;
  HANDLE held = CreateFileW(keptScriptPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Open();
  PumpFor(100);
  EXPECT_EQ(window->Script().ActionText(), "");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("它也无法改名保留"), std::string::npos) << shown[0];
  window->Script().SetActionText(kSecond);
  PumpFor(kKeepDelayMs + 1000);
  window->CloseForExit();
  CloseHandle(held);
  EXPECT_EQ(Kept(), bytes);
  EXPECT_TRUE(SetAside(keptScriptPath).empty());
  EXPECT_EQ(shown.size(), 1u);
}

// A backup that cannot be written is told once, not at every change, and
// again only after writing worked once more.
TEST_F(ScriptAreaWin, ABackupThatCannotBeWrittenIsToldOnce) {
  ASSERT_TRUE(CreateDirectoryW(keptScriptPath.c_str(), nullptr));  // in the way of the backup
  window->Script().SetActionText(kFirst);
  ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }, kWithinTheDelay));
  EXPECT_EQ(shown[0].rfind("动作区备份无法写入：" + Narrow(keptScriptPath), 0), 0u) << shown[0];
  window->Script().AppendActionLine(kSecond);
  PumpFor(kKeepDelayMs + 1000);
  window->Script().AppendActionLine(kSecond);
  PumpFor(kKeepDelayMs + 1000);
  EXPECT_EQ(shown.size(), 1u);

  ASSERT_TRUE(RemoveDirectoryW(keptScriptPath.c_str()));
  window->Script().SetActionText(kSecond);
  ASSERT_TRUE(PumpUntil([&] { return Kept() == Utf8ToCp936(kSecond); }, kWithinTheDelay));
  ASSERT_TRUE(DeleteFileW(keptScriptPath.c_str()));
  ASSERT_TRUE(CreateDirectoryW(keptScriptPath.c_str(), nullptr));
  window->Script().SetActionText(kFirst);
  EXPECT_TRUE(PumpUntil([&] { return shown.size() == 2; }, kWithinTheDelay));
  window.reset();
  RemoveDirectoryW(keptScriptPath.c_str());
}

}  // namespace
}  // namespace vorrel::testing
