#include "shell/http_text.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

TEST(TextBetween, TakesTheContentOfTheFirstPairOnly) {
  struct Case {
    const char* text;
    const char* open;
    const char* close;
    const char* expected;
  } cases[] = {
      {"a<b>content</b>z", "<b>", "</b>", "content"},
      {"<b>first</b><b>second</b>", "<b>", "</b>", "first"},
      {"</b>x<b>after", "<b>", "</b>", ""},  // closing tag only before the opening one
      {"</b>x<b>y</b>", "<b>", "</b>", "y"},
      {"no tags", "<b>", "</b>", ""},
      {"<b>unclosed", "<b>", "</b>", ""},
      {"<b></b>", "<b>", "</b>", ""},
      {"【标题】中文\r\n两行【/标题】", "【标题】", "【/标题】", "中文\r\n两行"},
      {"<B>upper</B>", "<b>", "</b>", ""},  // with regard to case by default
      {"", "", "", ""},
      {"abc", "", "c", "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextBetween(c.text, c.open, c.close), c.expected) << c.text << " / " << c.open << " / " << c.close;
  }
}

TEST(TextBetween, QuoteMarkInATagStandsForADoubleQuote) {
  EXPECT_EQ(TextBetween(R"(<a href="x.htm">link</a>)", "href=#引号", "#引号"), "x.htm");
  EXPECT_EQ(TextBetween(R"(k="v")", "#引号", "#引号"), "v");
  EXPECT_EQ(TextBetween("#引号v#引号", "#引号", "#引号"), "");  // the text itself is not rewritten
}

TEST(TextBetween, StartPositionAndIgnoreCase) {
  const std::string text = "<b>one</b> <b>two</b>";
  EXPECT_EQ(TextBetween(text, "<b>", "</b>", 1), "one");
  EXPECT_EQ(TextBetween(text, "<b>", "</b>", 2), "two");  // 1-based: position 2 is past the first "<"
  EXPECT_EQ(TextBetween(text, "<b>", "</b>", 0), "one");
  EXPECT_EQ(TextBetween(text, "<b>", "</b>", -5), "one");
  EXPECT_EQ(TextBetween(text, "<b>", "</b>", 1000), "");
  EXPECT_EQ(TextBetween("<B>Mixed</b>", "<b>", "</B>", 1, true), "Mixed");
  EXPECT_EQ(TextBetween("<B>Mixed</b>", "<b>", "</B>", 1, false), "");
}

TEST(Utf8ToLocalText, KeepsWellFormedTextAndRepairsEachBadByte) {
  struct Case {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"plain ascii\r\n", "plain ascii\r\n"},
      {"中文【版本号】😀", "中文【版本号】😀"},
      {"a\x80z", "a\xEF\xBF\xBDz"},                                  // stray continuation byte
      {"\xE4\xB8", "\xEF\xBF\xBD\xEF\xBF\xBD"},                    // truncated at the end: one per byte
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                    // overlong "/"
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},    // surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToLocalText(c.bytes), c.expected);
}

TEST(HttpText, CaseInsensitiveHelpersFoldAsciiOnly) {
  EXPECT_EQ(AsciiLower("HTTP://Ab-C中"), "http://ab-c中");
  EXPECT_TRUE(StartsWithIgnoreCase("HtTpS://x", "https://"));
  EXPECT_FALSE(StartsWithIgnoreCase("http", "https://"));
  EXPECT_EQ(FindText("xxUSER-agent:", "User-Agent:", 0, true), 2u);
  EXPECT_EQ(FindText("xxUSER-agent:", "User-Agent:", 0, false), std::string::npos);
  EXPECT_EQ(FindText("abc", "c", 5, true), std::string::npos);
  EXPECT_EQ(TrimBlanks(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimBlanks(" \r\n"), "");
}

}  // namespace
}  // namespace vorrel
