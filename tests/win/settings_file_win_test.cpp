// "user.ini" through the system's profile functions: what a first close
// writes (byte for byte, code page 936), what a later start reads back, and
// files that hold junk or cannot be written.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "ui/hotkeys/settings_file_win32.h"

namespace vorrel::testing {
namespace {

class SettingsFileWin : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder = std::wstring(temp) + L"vorrel-settings-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(++counter);
    CreateDirectoryW(folder.c_str(), nullptr);
    path = folder + L"\\user.ini";
  }
  void TearDown() override {
    DeleteFileW(path.c_str());
    RemoveDirectoryW(path.c_str());
    RemoveDirectoryW(folder.c_str());
  }
  std::string FileBytes() const {
    std::string bytes, error;
    ReadWholeFile(Narrow(path), bytes, error);
    return bytes;
  }
  void WriteFileBytes(const std::string& bytes) const {
    std::string error;
    ASSERT_TRUE(WriteWholeFile(Narrow(path), bytes, error)) << error;
  }

  std::wstring folder, path;
  static inline int counter = 0;
};

TEST_F(SettingsFileWin, AFirstStartGetsTheDefaultsAndTheCloseWritesThemInCodePage936) {
  const HotkeyTexts texts = LoadSettings(path);
  EXPECT_EQ(texts, (HotkeyTexts{"Alt + S", "Alt + D", "Alt + F", "Alt + X"}));
  EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);  // reading creates nothing
  SaveSettings(path, texts);
  EXPECT_EQ(FileBytes(), Utf8ToCp936("[参数配置]\r\n开始热键=Alt + S\r\n暂停热键=Alt + D\r\n恢复热键=Alt + F\r\n"
                                     "退出热键=Alt + X\r\n"));
}

TEST_F(SettingsFileWin, NoHotkeySurvivesARestart) {
  SaveSettings(path, {"无", "Ctrl + Num +", "F9", "无"});
  EXPECT_NE(FileBytes().find(Utf8ToCp936("开始热键=无")), std::string::npos);
  EXPECT_EQ(LoadSettings(path), (HotkeyTexts{"无", "Ctrl + Num +", "F9", "无"}));
  // A second close rewrites the values in place.
  SaveSettings(path, {"Alt + S", "无", "F9", "无"});
  EXPECT_EQ(LoadSettings(path), (HotkeyTexts{"Alt + S", "无", "F9", "无"}));
}

TEST_F(SettingsFileWin, AFileWrittenElsewhereInCodePage936IsRead) {
  WriteFileBytes(Utf8ToCp936("; 热键\r\n[其他]\r\n开始热键=F1\r\n[参数配置]\r\n开始热键 = Ctrl + Shift + F5 \r\n"
                             "暂停热键=无\r\n"));
  EXPECT_EQ(LoadSettings(path), (HotkeyTexts{"Ctrl + Shift + F5", "无", "Alt + F", "Alt + X"}));
}

TEST_F(SettingsFileWin, JunkOverlongAndMissingValuesCountAsMissing) {
  const std::string overlong(5000, 'A');
  WriteFileBytes(Utf8ToCp936("[参数配置]\r\n开始热键=garbage\r\n暂停热键=Alt + ") + overlong +
                 "\r\n" + Utf8ToCp936("恢复热键=") + std::string("\x81\x00\xff\xfe\x01", 5) + "\r\n" +
                 Utf8ToCp936("退出热键=\r\n"));
  EXPECT_EQ(LoadSettings(path), (HotkeyTexts{"Alt + S", "Alt + D", "Alt + F", "Alt + X"}));
}

TEST_F(SettingsFileWin, BinaryJunkOrAMissingSectionGivesTheDefaults) {
  std::string junk;
  for (int i = 0; i < 70000; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
  const std::string files[] = {junk, Utf8ToCp936("开始热键=F1\r\n暂停热键=F2\r\n"), "",
                               Utf8ToCp936("[参数配置\r\n开始热键=F1\r\n")};
  for (const std::string& bytes : files) {
    WriteFileBytes(bytes);
    EXPECT_EQ(LoadSettings(path), (HotkeyTexts{"Alt + S", "Alt + D", "Alt + F", "Alt + X"}));
  }
}

TEST_F(SettingsFileWin, AFileThatCannotBeWrittenIsLeftSilently) {
  // A folder that does not exist, and a folder where the file should be.
  const std::wstring missing = folder + L"\\absent\\user.ini";
  SaveSettings(missing, {"F9", "F9", "F9", "F9"});
  EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
  ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
  const ULONGLONG start = GetTickCount64();
  SaveSettings(path, {"F9", "F9", "F9", "F9"});
  EXPECT_LT(GetTickCount64() - start, 5000u);
  EXPECT_EQ(LoadSettings(path), (HotkeyTexts{"Alt + S", "Alt + D", "Alt + F", "Alt + X"}));
}

TEST(SettingsFileWinPath, BesideTheProgram) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring expected(exe);
  expected = expected.substr(0, expected.find_last_of(L"\\/") + 1) + L"user.ini";
  EXPECT_EQ(SettingsFile::BesideProgram(), expected);
}

}  // namespace
}  // namespace vorrel::testing
