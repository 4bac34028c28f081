// Alt combinations into real programs: Alt+letter opens the program's menu
// of that letter, as a user's does, instead of typing the letter.
#include <windows.h>

#include <gtest/gtest.h>

#include "automation/automation_object.h"
#include "automation/clock.h"
#include "automation/plugin_library.h"
#include "base/wide_win32.h"
#include "message_pump.h"
#include "wine_program.h"

namespace vorrel::testing {
namespace {

std::intptr_t Arg(HWND window) { return reinterpret_cast<std::intptr_t>(window); }

struct MenuCase {
  const wchar_t* command;
  const wchar_t* textClass;
  char letter;  // the mnemonic of one of its menus
};
void PrintTo(const MenuCase& c, std::ostream* out) { *out << Narrow(c.command) << " Alt+" << c.letter; }

class SystemKeysWin : public ::testing::TestWithParam<MenuCase> {};

TEST_P(SystemKeysWin, AltLetterOpensTheProgramsMenuAndTypesNothing) {
  const MenuCase& c = GetParam();
  WineProgram program(c.command, c.textClass);
  ASSERT_NE(program.Top(), nullptr);
  ASSERT_NE(program.Text(), nullptr);
  ASSERT_EQ(program.VisibleWindowOfClass(L"#32768"), nullptr) << "no menu open yet";
  AutomationObject object(SystemWindowSystem(), SystemClock(), SystemPluginLibrary());
  // The main window, as a keyword search lists it: keys go to its text.
  ASSERT_EQ(object.BindWindow(Arg(program.Top()), 3, 2, 1), 1);
  object.KeyPressWithModifiers(c.letter, 1);
  EXPECT_TRUE(PumpUntil([&] { return program.VisibleWindowOfClass(L"#32768") != nullptr; }, 10000))
      << "no menu opened";
  object.UnbindWindow();
  // Whatever the menu does with the keys that follow, no letter was typed.
  PumpFor(300);
  EXPECT_EQ(program.TextOfText(), L"");
}

INSTANTIATE_TEST_SUITE_P(WineProgramsMenus, SystemKeysWin,
                         ::testing::Values(MenuCase{L"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe",
                                                    L"RichEdit20W", 'I'},
                                           MenuCase{L"notepad.exe", L"Edit", 'F'}),
                         [](const ::testing::TestParamInfo<MenuCase>& info) {
                           return info.index == 0 ? std::string("WordPadInsert") : std::string("NotepadFile");
                         });

}  // namespace
}  // namespace vorrel::testing
