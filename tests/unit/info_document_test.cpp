#include "shell/info_document.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorrel {
namespace {

const InfoDocument kDocument{
    "header text outside any section\r\n"
    "【版本号】QQ: 12345【/版本号】\r\n"
    "【更新记录】V1.56\r\n- first\r\n- second【/更新记录】\r\n"
    "【操作说明】Line one<br>Line two<BR>same line<br><br>end【/操作说明】\r\n"
    "【标题后缀】官方网站 vorrel.example【/标题后缀】\r\n"
    "【版本号】second copy【/版本号】\r\n"
    "【免责声明】无关闭标签\r\n"};

TEST(InfoDocument, SectionsAreReadUnchangedAndOnlyTheFirstCounts) {
  EXPECT_EQ(InfoSection(kDocument, "版本号"), "QQ: 12345");
  EXPECT_EQ(InfoSection(kDocument, "更新记录"), "V1.56\r\n- first\r\n- second");
  EXPECT_EQ(InfoSection(kDocument, "免责声明"), "");  // no closing tag: missing
  EXPECT_EQ(InfoSection(kDocument, "广告开关"), "");
  EXPECT_EQ(InfoSection(InfoDocument{}, "版本号"), "");
}

TEST(InfoDocument, CaptionGetsTheSuffixAfterTwoBlanks) {
  EXPECT_EQ(CaptionWithSuffix("Vorrel【多线程】点击器 V1.56版", kDocument),
            "Vorrel【多线程】点击器 V1.56版  官方网站 vorrel.example");
  EXPECT_EQ(CaptionWithSuffix("Vorrel", InfoDocument{}), "Vorrel  ");
}

TEST(InfoDocument, HelpTextTurnsOnlyLowerCaseBreaksIntoLines) {
  EXPECT_EQ(HelpText(kDocument), "Line one\r\nLine two<BR>same line\r\n\r\nend");
  EXPECT_EQ(HelpText(InfoDocument{}), "");
}

TEST(InfoDocument, OnlyPlainWebLinksOfAtMost2048CharactersAreOpened) {
  const std::string longest = "http://a.example/" + std::string(2048 - 17, 'x');
  const std::string longestChinese = "https://a.example/" + [] {
    std::string path;
    for (int i = 0; i < 2048 - 18; ++i) path += "页";
    return path;
  }();
  const struct {
    std::string link;
    bool openable;
  } cases[] = {
      {"http://ad.example/", true},
      {"HTTPS://ad.example/x?y=1", true},
      {"https://例子.example/页面", true},
      {longest, true},
      {longest + "x", false},
      {longestChinese, true},  // counted in characters, not bytes
      {longestChinese + "页", false},
      {"http://", false},
      {"https://", false},
      {"ftp://ad.example/", false},
      {"file:///C:/Windows/System32/calc.exe", false},
      {"C:\\Windows\\notepad.exe", false},
      {" http://ad.example/", false},
      {"http://ad.example/\r\nHost: x", false},
      {"http://ad.example/\tx", false},
      {std::string("http://ad.example/\0x", 20), false},
      {"http://ad.example/\x7F", false},
      {"http://ad.example/\xC2\x85", false},  // NEL, a C1 control
      {"http://ad.example/\xC2\xA0", true},   // a no-break space is no control
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableLink(c.link), c.openable) << c.link.substr(0, 40);
}

TEST(InfoDocument, WhatIsShownIsCutToItsCapOnWholeCharacters) {
  const struct {
    std::string text;
    size_t count;
    std::string first;
  } cases[] = {
      {"abc", 2, "ab"},
      {"abc", 3, "abc"},
      {"abc", 9, "abc"},
      {"中文字", 2, "中文"},
      {"a中b", 2, "a中"},
      {"😀x", 1, "😀"},
      {"", 4, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstCharacters(c.text, c.count), c.first) << c.text;

  std::string suffix;
  for (int i = 0; i < 70; ++i) suffix += "长";
  const InfoDocument longSuffix{"【标题后缀】" + suffix + "【/标题后缀】"};
  EXPECT_EQ(CaptionWithSuffix("V", longSuffix), "V  " + FirstCharacters(suffix, 64));
  std::string log;
  for (int i = 0; i < 5000; ++i) log += "记";
  const InfoDocument longLog{"【更新记录】" + log + "【/更新记录】"};
  EXPECT_EQ(MessageSectionText(longLog, "更新记录"), FirstCharacters(log, 4096));
  EXPECT_EQ(MessageSectionText(kDocument, "版本号"), "QQ: 12345");
}

TEST(InfoDocument, ADocumentThatCouldNotBeFetchedSaysWhy) {
  const struct {
    HttpOutcome outcome;
    std::string body;
    std::string failure;  // empty: a document
  } cases[] = {
      {{HttpFailure::kNone, 200}, "【版本号】1【/版本号】", ""},
      {{HttpFailure::kNameNotResolved, 0}, "", "找不到服务器（没有网络连接，或域名无法解析）"},
      {{HttpFailure::kCannotConnect, 0}, "", "连不上服务器（没有网络连接，或服务器没有开）"},
      {{HttpFailure::kTimedOut, 0}, "", "连接超时（服务器在规定时间内没有回答）"},
      {{HttpFailure::kTooLarge, 200}, "", "服务器发来的内容太大"},
      {{HttpFailure::kNone, 404}, "Not Found", "服务器回答错误（HTTP 404）"},
      {{HttpFailure::kNone, 200}, "", "服务器发来的文档是空的"},
  };
  for (const auto& c : cases) EXPECT_EQ(FetchFailureText(c.outcome, c.body), c.failure) << c.failure;

  const InfoDocument missing{"", "连接超时（服务器在规定时间内没有回答）"};
  const std::string why = "无法获取说明文档：连接超时（服务器在规定时间内没有回答）。\r\n请检查网络连接，稍后再试。";
  EXPECT_EQ(MessageSectionText(missing, "更新记录"), why);
  EXPECT_EQ(HelpWindowText(missing, "http://t.example/"), why + "\r\n\r\n视频教程的地址：\r\nhttp://t.example/");
  // Fetched, but without the section.
  EXPECT_EQ(MessageSectionText(kDocument, "免责声明"), "说明文档中没有“免责声明”这一部分。");
  EXPECT_EQ(HelpWindowText(InfoDocument{"x"}, "http://t.example/"),
            "说明文档中没有操作说明。\r\n\r\n视频教程的地址：\r\nhttp://t.example/");
  EXPECT_EQ(HelpWindowText(kDocument, "http://t.example/"), HelpText(kDocument));
}

struct RecordingOpener : LinkOpener {
  std::vector<std::string> opened;
  void Open(const std::string& address) override { opened.push_back(address); }
};

TEST(InfoDocument, AdvertisementOpensOnlyForTheExactSwitchAndWebLinks) {
  struct Case {
    const char* switchValue;
    const char* link;
    bool opens;
  } cases[] = {
      {"开", "http://ad.example/", true},
      {"开", "HTTPS://ad.example/x?y=1", true},
      {"开", "Http://ad.example/", true},
      {"开 ", "http://ad.example/", false},
      {" 开", "http://ad.example/", false},
      {"关", "http://ad.example/", false},
      {"", "http://ad.example/", false},
      {"开", "ftp://ad.example/", false},
      {"开", "file:///C:/Windows/System32/calc.exe", false},
      {"开", "C:\\Windows\\notepad.exe", false},
      {"开", " http://ad.example/", false},
      {"开", "", false},
  };
  for (const auto& c : cases) {
    const InfoDocument document{std::string("【广告开关】") + c.switchValue + "【/广告开关】【广告链接】" + c.link +
                                "【/广告链接】"};
    RecordingOpener opener;
    AdvertisementCheck(document, opener);
    if (c.opens) {
      EXPECT_EQ(opener.opened, std::vector<std::string>{c.link}) << c.switchValue << " " << c.link;
    } else {
      EXPECT_TRUE(opener.opened.empty()) << '"' << c.switchValue << "\" " << c.link;
    }
  }
  RecordingOpener opener;
  AdvertisementCheck(InfoDocument{}, opener);
  EXPECT_TRUE(opener.opened.empty());
}

TEST(InfoDocument, MenuItemsShowTheirSections) {
  using Kind = HelpMenuAction::Kind;
  struct Case {
    HelpMenuItem item;
    Kind kind;
    const char* caption;
    const char* section;
  } cases[] = {
      {HelpMenuItem::kInstructions, Kind::kHelpWindow, "", "操作说明"},
      {HelpMenuItem::kVideoTutorial, Kind::kOpenTutorial, "", ""},
      {HelpMenuItem::kContact, Kind::kMessageBox, "联系方式", "版本号"},
      {HelpMenuItem::kUpdateLog, Kind::kMessageBox, "更新记录", "更新记录"},
      {HelpMenuItem::kDisclaimer, Kind::kMessageBox, "免责声明", "免责声明"},
  };
  for (const auto& c : cases) {
    const HelpMenuAction action = HelpMenuActionFor(c.item);
    EXPECT_EQ(action.kind, c.kind);
    EXPECT_EQ(action.caption, c.caption);
    EXPECT_EQ(action.section, c.section);
  }
}

}  // namespace
}  // namespace vorrel
