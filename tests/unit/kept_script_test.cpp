#include "ui/kept_script.h"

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

}  // namespace
}  // namespace vorrel
