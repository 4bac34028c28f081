#include "ui/main_window/kept_script.h"

#include <gtest/gtest.h>

#include "base/text_codec.h"

namespace vorrel {
namespace {

TEST(KeptScript, EveryTextComesBackAsItWas) {
  const std::string texts[] = {
      "",
      "鼠标左键单击,146,95\r\n延时,500,毫秒",
      "键盘输入文字,你好\r\n\r\n",
      "ascii only\r\n",
      "键盘输入文字,😀 and ü\r\n",  // beyond code page 936: kept as UTF-8
      "\xE9\x94\x9F\xE6\x96\xA4",   // a text whose code page 936 bytes read as UTF-8
  };
  for (const std::string& text : texts) EXPECT_EQ(KeptScriptText(KeptScriptBytes(text)), text) << text;
}

TEST(KeptScript, ATextCodePage936CanHoldIsAScriptFileOfThatCodePage) {
  EXPECT_EQ(KeptScriptBytes("延时,500,毫秒\r\n"), Utf8ToCp936("延时,500,毫秒\r\n"));
  EXPECT_EQ(KeptScriptBytes("键盘输入文字,😀").substr(0, 3), "\xEF\xBB\xBF");
}

TEST(KeptScript, OnlyAChangedNonEmptyAreaAsksBeforeClearing) {
  struct Case {
    const char* text;
    const char* saved;
    bool asks;
  } cases[] = {
      {"", "", false},
      {"", "延时,1,秒钟", false},
      {"延时,1,秒钟", "延时,1,秒钟", false},
      {"延时,1,秒钟", "", true},
      {"延时,1,秒钟\r\n", "延时,1,秒钟", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ClearLosesWork(c.text, c.saved), c.asks) << c.text << "|" << c.saved;
}

TEST(KeptScript, TheKeptControlsComeBackAsTheyWere) {
  const KeptControls cases[] = {
      {},
      {"记事本", "12", true, "D:\\脚本\\a.txt"},
      {"a=b ", " 3", false, ""},            // '=' and blanks in a value stay
      {"游戏😀", "1", true, "C:\\表情😀.txt"},  // beyond code page 936
  };
  for (const KeptControls& c : cases) {
    EXPECT_EQ(KeptControlsFrom(KeptControlsBytes(c)), c) << c.keyword;
  }
  EXPECT_EQ(KeptControlsBytes({"记事本", "3", true, ""}),
            Utf8ToCp936("窗口关键字=记事本\r\n循环次数=3\r\n无限次数=1\r\n脚本文件=\r\n"));
  EXPECT_EQ(KeptControlsBytes({"游戏😀", "1", false, ""}).substr(0, 3), "\xEF\xBB\xBF");
}

TEST(KeptScript, KeptControlsReadWhatTheyCanAndKeepTheDefaultsElse) {
  const struct {
    const char* name;
    std::string bytes;
    KeptControls controls;
  } cases[] = {
      {"nothing", "", {}},
      {"not ours", "\xFF\xFE garbage\r\n=\r\n", {}},
      {"one name", Utf8ToCp936("循环次数=5\r\n"), {"", "5", false, ""}},
      {"unknown names passed over", Utf8ToCp936("别的=1\r\n无限次数=1\r\n"), {"", "1", true, ""}},
      {"LF line ends", Utf8ToCp936("窗口关键字=甲\n无限次数=1\n"), {"甲", "1", true, ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeptControlsFrom(c.bytes), c.controls) << c.name;
  // A line break in a keyword ends it.
  EXPECT_EQ(KeptControlsFrom(KeptControlsBytes({"甲\r\n乙", "1", false, ""})).keyword, "甲");
}

TEST(KeptScript, NamesTheFilesBesideTheBackup) {
  EXPECT_EQ(KeptControlsPath("D:\\v\\动作区备份.txt"), "D:\\v\\动作区备份.ini");
  EXPECT_EQ(KeptControlsPath("D:\\v\\kept"), "D:\\v\\kept.ini");
  const LocalDateTime t{2027, 1, 4, 20, 34, 7};
  EXPECT_EQ(KeptAsideName("D:\\v\\动作区备份.txt", t, 1), "D:\\v\\动作区备份.无法读取.20270104-203407.txt");
  EXPECT_EQ(KeptAsideName("D:\\v\\动作区备份.txt", t, 2), "D:\\v\\动作区备份.无法读取.20270104-203407-2.txt");
  EXPECT_EQ(KeptAsideName("D:\\v.d\\kept", t, 1), "D:\\v.d\\kept.无法读取.20270104-203407");
}

TEST(KeptScript, AskingToSaveAsUtf8NamesEachCharacterAndItsPlace) {
  const std::string question = Utf8SaveQuestion({{1, 9, "😀"}, {2, 3, "Ä"}});
  EXPECT_NE(question.find("第1行第9个字符“😀”（U+1F600）\r\n第2行第3个字符“Ä”（U+00C4）"), std::string::npos)
      << question;
  EXPECT_NE(question.find("UTF-8"), std::string::npos);
}

}  // namespace
}  // namespace vorrel
