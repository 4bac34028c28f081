#include "ui/hotkeys/profile_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_codec.h"

namespace vorrel {
namespace {

std::string Cp936(const std::string& utf8) { return Utf8ToCp936(utf8); }

TEST(ProfileText, AFirstSaveWritesTheBytesTheProfileFunctionsOfAChineseSystemWrite) {
  ProfileText file;
  SaveHotkeyTexts(file, {"Alt + S", "Alt + D", "Alt + F", "Alt + X"});
  EXPECT_EQ(file.Bytes(), Cp936("[参数配置]\r\n开始热键=Alt + S\r\n暂停热键=Alt + D\r\n恢复热键=Alt + F\r\n"
                                "退出热键=Alt + X\r\n"));
  EXPECT_EQ(LoadHotkeyTexts(file), (HotkeyTexts{"Alt + S", "Alt + D", "Alt + F", "Alt + X"}));
}

TEST(ProfileText, SavingAgainRewritesTheValuesInPlaceAndAddsNoSecondSection) {
  ProfileText file;
  SaveHotkeyTexts(file, {"Alt + S", "Alt + D", "Alt + F", "Alt + X"});
  const std::string first = file.Bytes();
  SaveHotkeyTexts(file, {"Alt + S", "Alt + D", "Alt + F", "Alt + X"});
  EXPECT_EQ(file.Bytes(), first);
  SaveHotkeyTexts(file, {"无", "Ctrl + Num +", "F9", "Alt + X"});
  EXPECT_EQ(file.Bytes(), Cp936("[参数配置]\r\n开始热键=无\r\n暂停热键=Ctrl + Num +\r\n恢复热键=F9\r\n"
                                "退出热键=Alt + X\r\n"));
  EXPECT_EQ(LoadHotkeyTexts(file), (HotkeyTexts{"无", "Ctrl + Num +", "F9", "Alt + X"}));
}

// Each case: the file before, one write of 开始热键 = F9, the file after, and
// the value read back before the write.
TEST(ProfileText, WritesKeepEveryOtherByte) {
  struct Case {
    const char* name;
    std::string before, readBefore, after;
  } cases[] = {
      {"value replaced, comments and other sections kept",
       "; 热键\r\n[其他]\r\n开始热键=F1\r\n\r\n[参数配置]\r\n开始热键 = Ctrl + F5 \r\n暂停热键=无\r\n", "Ctrl + F5",
       "; 热键\r\n[其他]\r\n开始热键=F1\r\n\r\n[参数配置]\r\n开始热键=F9\r\n暂停热键=无\r\n"},
      {"missing key after the section's last entry",
       "[参数配置]\r\n暂停热键=无\r\n\r\n[其他]\r\na=b\r\n", "",
       "[参数配置]\r\n暂停热键=无\r\n开始热键=F9\r\n\r\n[其他]\r\na=b\r\n"},
      {"missing key after a header at the end without a line break", "[参数配置]", "",
       "[参数配置]\r\n开始热键=F9\r\n"},
      {"missing section after a last line without a line break", "[其他]\r\na=b", "",
       "[其他]\r\na=b\r\n[参数配置]\r\n开始热键=F9\r\n"},
      {"LF line ends kept", "[参数配置]\n开始热键=F1\n暂停热键=F2\n", "F1", "[参数配置]\n开始热键=F9\n暂停热键=F2\n"},
      {"quotes taken off the value read", "[参数配置]\r\n开始热键=\"Alt + Q\"\r\n", "Alt + Q",
       "[参数配置]\r\n开始热键=F9\r\n"},
      {"names in blanks and brackets in blanks", "[ 参数配置 ]\r\n\t开始热键\t=\tF2\r\n", "F2",
       "[ 参数配置 ]\r\n开始热键=F9\r\n"},
      {"a header without its bracket is no section", "[参数配置\r\n开始热键=F1\r\n", "",
       "[参数配置\r\n开始热键=F1\r\n[参数配置]\r\n开始热键=F9\r\n"},
      {"the first of two sections of the name", "[参数配置]\r\n开始热键=F1\r\n[参数配置]\r\n开始热键=F2\r\n", "F1",
       "[参数配置]\r\n开始热键=F9\r\n[参数配置]\r\n开始热键=F2\r\n"},
      {"a key without a value", "[参数配置]\r\n开始热键\r\n", "", "[参数配置]\r\n开始热键=F9\r\n"},
      {"what other code pages made of the names is left alone", "[????]\r\n???\?=Alt + S\r\n", "",
       "[????]\r\n???\?=Alt + S\r\n[参数配置]\r\n开始热键=F9\r\n"},
  };
  for (const Case& c : cases) {
    ProfileText file(Cp936(c.before));
    EXPECT_EQ(file.Read("参数配置", "开始热键"), c.readBefore) << c.name;
    file.Write("参数配置", "开始热键", "F9");
    EXPECT_EQ(file.Bytes(), Cp936(c.after)) << c.name;
    EXPECT_EQ(file.Read("参数配置", "开始热键"), "F9") << c.name;
  }
}

TEST(ProfileText, TheSecondByteOfAChineseCharacterIsNeverABracketOrALetterOfAnotherCase) {
  // "乚" is 0x81 0x5D in code page 936: its second byte is ']'. "丄" is
  // 0x81 0x41 and "乤" 0x81 0x61: their second bytes are 'A' and 'a'.
  ASSERT_EQ(Cp936("乚"), "\x81]");
  ASSERT_EQ(Cp936("丄"), "\x81" "A");
  ASSERT_EQ(Cp936("乤"), "\x81" "a");
  ProfileText file(Cp936("[参数乚配置]\r\n开始热键=F1\r\n[参数配置]\r\n开始热键=F2\r\n"));
  EXPECT_EQ(file.Read("参数配置", "开始热键"), "F2");
  EXPECT_EQ(file.Read("参数乚配置", "开始热键"), "F1");
  ProfileText keys(Cp936("[s]\r\nk丄=1\r\n"));
  EXPECT_EQ(keys.Read("s", "k丄"), "1");
  EXPECT_EQ(keys.Read("S", "K丄"), "1");  // ASCII letters in any case
  EXPECT_EQ(keys.Read("s", "k乤"), "");   // but not a character's second byte
}

TEST(ProfileText, JunkBytesReadAsNothingAndAreKept) {
  std::string junk;
  for (int i = 0; i < 70000; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
  ProfileText file(junk);
  EXPECT_EQ(LoadHotkeyTexts(file), (HotkeyTexts{"Alt + S", "Alt + D", "Alt + F", "Alt + X"}));
  SaveHotkeyTexts(file, {"F1", "F2", "F3", "F4"});
  EXPECT_EQ(file.Bytes().substr(0, junk.size()), junk);
  EXPECT_EQ(LoadHotkeyTexts(file), (HotkeyTexts{"F1", "F2", "F3", "F4"}));
}

}  // namespace
}  // namespace vorrel
