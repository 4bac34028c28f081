#include "ui/main_window/script_area.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

struct CountCase {
  const char* text;
  int count;
};

TEST(ActionCount, CountsLinesAsTheActionAreaDoes) {
  const CountCase cases[] = {
      {"", 0},
      {"a", 1},
      {"a\r\n", 1},
      {"a\r\nb", 2},
      {"a\r\nb\r\n", 2},
      {"a\r\n\r\nb", 3},
      {"\r\n", 1},
      {"\r\n\r\n", 2},
      {"a\nb", 1},      // a lone LF is no line break
      {"a\rb\r\n", 1},  // nor a lone CR
      // Chinese text: no byte of a character is ever taken for a separator.
      {"键盘单个按键,F5键,2\r\n输入文本,中文\r\n", 2},
      {"鼠标左键单击,1,2\r\n延时,10,毫秒", 2},
  };
  for (const CountCase& c : cases) EXPECT_EQ(ActionCount(c.text), c.count) << c.text;
  EXPECT_EQ(ActionCountText(0), "数量：0");
  EXPECT_EQ(ActionCountText(12), "数量：12");
}

TEST(TextToAppend, StartsANewLineUnlessTheTextEndsWithALineBreak) {
  const struct {
    const char* text;
    const char* added;
  } cases[] = {
      {"", "延时,1,毫秒\r\n"},
      {"延时,500,毫秒\r\n", "延时,1,毫秒\r\n"},
      {"延时,500,毫秒", "\r\n延时,1,毫秒\r\n"},
      {"找图,a.bmp,左键单击,0,", "\r\n延时,1,毫秒\r\n"},
      {"a\r", "\r\n延时,1,毫秒\r\n"},  // a lone CR ends no line
      {"a\n", "\r\n延时,1,毫秒\r\n"},  // nor a lone LF
      {"\r\n", "延时,1,毫秒\r\n"},
  };
  for (const auto& c : cases) {
    const std::string added = TextToAppend(c.text, "延时,1,毫秒\r\n");
    EXPECT_EQ(added, c.added) << c.text;
    // One line more, whatever the text ended with.
    EXPECT_EQ(ActionCount(std::string(c.text) + added), ActionCount(c.text) + 1) << c.text;
  }
}

TEST(ScriptSavePath, AddsTxtUnlessTheNameHoldsIt) {
  EXPECT_EQ(ScriptSavePath("C:\\s\\job"), "C:\\s\\job.txt");
  EXPECT_EQ(ScriptSavePath("job.TXT"), "job.TXT.txt");
  EXPECT_EQ(ScriptSavePath("job.txt.bak"), "job.txt.bak");
  EXPECT_EQ(ScriptSavePath("job.txt"), "job.txt");
  EXPECT_EQ(ScriptSavePath("a.txtx\\job"), "a.txtx\\job");  // anywhere in the name
}

// Which edit commands the right-click menu offers, as the system's edit
// menu does: a few states of the area, and the commands that can be chosen
// ("u" undo, "x" cut, "c" copy, "v" paste, "d" delete, "a" select all).
TEST(EditCommands, AreOfferedAsTheSystemsEditMenuOffersThem) {
  const struct {
    const char* name;
    EditState state;
    const char* offered;
  } cases[] = {
      {"empty area, empty clipboard", {false, 0, 0, 0, false}, ""},
      {"empty area, text on the clipboard", {false, 0, 0, 0, true}, "v"},
      {"caret in a text", {false, 3, 3, 10, false}, "a"},
      {"part selected, something to undo", {true, 2, 5, 10, false}, "uxcda"},
      {"all selected", {false, 0, 10, 10, true}, "xcvd"},
  };
  constexpr char kLetters[] = "uxcvda";
  for (const auto& c : cases) {
    std::string offered;
    for (size_t i = 0; i < kEditCommands.size(); ++i) {
      if (EditCommandEnabled(kEditCommands[i].command, c.state)) offered += kLetters[i];
    }
    EXPECT_EQ(offered, c.offered) << c.name;
  }
}

}  // namespace
}  // namespace vorrel
