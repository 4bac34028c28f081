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
