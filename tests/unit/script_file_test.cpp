#include "script/script_file.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "script/action_line.h"
#include "script/script_cleanup.h"

namespace vorrel {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string text;
  ScriptEncoding encoding;
  bool lfLineEnds;
};

TEST(ScriptFile, ReadsEachEncodingAndLineEnd) {
  const DecodeCase cases[] = {
      {"code page 936", "\xD1\xD3\xCA\xB1,2,\xC3\xEB\xD6\xD3\r\n", "延时,2,秒钟\r\n",
       ScriptEncoding::kCp936, false},
      {"stops at the first zero byte", std::string("a\r\nb\0c", 6), "a\r\nb", ScriptEncoding::kCp936,
       false},
      {"empty", "", "", ScriptEncoding::kCp936, false},
      {"ASCII only stays code page 936", "a,1\r\n", "a,1\r\n", ScriptEncoding::kCp936,
       false},
      {"UTF-8 with non-ASCII text", "延时,2,秒钟\r\n", "延时,2,秒钟\r\n", ScriptEncoding::kUtf8, false},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" "a,1\r\n", "a,1\r\n", ScriptEncoding::kUtf8WithBom,
       false},
      {"mark with bad bytes after it", "\xEF\xBB\xBF" "a\xFF", "a\xEF\xBF\xBD",
       ScriptEncoding::kUtf8WithBom, false},
      // Bytes that are not UTF-8 (an overlong form, a surrogate, a cut-off
      // sequence) mean code page 936.
      {"overlong form", "\xC0\xAF", "蜡", ScriptEncoding::kCp936, false},
      {"surrogate", "\xED\xA0\x80", "頎€", ScriptEncoding::kCp936, false},
      {"cut-off UTF-8 is a 936 pair", "\xE5\xBB", "寤", ScriptEncoding::kCp936, false},
      {"LF only", "a,1\nb,2\n", "a,1\r\nb,2\r\n", ScriptEncoding::kCp936, true},
      {"LF only in UTF-8", "延时,1\n秒\n", "延时,1\r\n秒\r\n", ScriptEncoding::kUtf8, true},
      {"any CR LF keeps the bytes", "a,1\r\nb,2\nc", "a,1\r\nb,2\nc", ScriptEncoding::kCp936, false},
  };
  for (const DecodeCase& c : cases) {
    const DecodedScript d = DecodeScriptFile(c.bytes);
    EXPECT_EQ(d.text, c.text) << c.name;
    EXPECT_EQ(d.encoding, c.encoding) << c.name;
    EXPECT_EQ(d.lfLineEnds, c.lfLineEnds) << c.name;
  }
}

TEST(ScriptFile, ReadsTheSampleScript) {
  std::string script, error;
  ASSERT_TRUE(ReadScriptFile(VORREL_TEST_DATA "/sample_script.txt", script, error)) << error;
  EXPECT_EQ(script.rfind("鼠标左键单击,120,245\r\n", 0), 0u);
  std::string none;
  EXPECT_FALSE(ReadScriptFile(VORREL_TEST_DATA "/missing.txt", none, error));
  EXPECT_FALSE(error.empty());
}

TEST(ScriptFile, EncodesCodePage936OrNamesWhatItCannotHold) {
  std::string bytes, unencodable;
  ASSERT_TRUE(EncodeScriptFile("延时,2,秒钟\r\n", bytes, unencodable));
  EXPECT_EQ(bytes, "\xD1\xD3\xCA\xB1,2,\xC3\xEB\xD6\xD3\r\n");
  EXPECT_EQ(unencodable, "");

  // "Ä" has a best-fit look-alike "A" and "😀" has none: neither may be
  // saved as something else.
  EXPECT_FALSE(EncodeScriptFile("键盘输入字符,é Ä😀Ä?\r\n", bytes, unencodable));
  EXPECT_EQ(unencodable, "Ä😀");
}

// Texts whose code page 936 bytes are also UTF-8 with non-ASCII text: a
// file of those bytes opened as another text ("鏂囦欢" as "文件", "姝ｅ父"
// as "正常"), so they are saved as UTF-8 behind its mark. Action scripts
// keep code page 936.
TEST(ScriptFile, EverySavedTextOpensAsItWas) {
  struct SaveCase {
    const char* text;
    std::string bytes;
  };
  const SaveCase cases[] = {
      {"鏂囦欢", "\xEF\xBB\xBF鏂囦欢"},
      {"a,1\r\n姝ｅ父\r\n", "\xEF\xBB\xBF" "a,1\r\n姝ｅ父\r\n"},
      {"键盘输入文本,鏂囦欢\r\n", "\xBC\xFC\xC5\xCC\xCA\xE4\xC8\xEB\xCE\xC4\xB1\xBE,\xE6\x96\x87\xE4\xBB\xB6\r\n"},
      {"文件", "\xCE\xC4\xBC\xFE"},
      {"a,1\r\n", "a,1\r\n"},
  };
  for (const SaveCase& c : cases) {
    std::string bytes, unencodable;
    ASSERT_TRUE(EncodeScriptFile(c.text, bytes, unencodable)) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
    EXPECT_EQ(DecodeScriptFile(bytes).text, c.text) << c.text;
  }
}

TEST(ScriptFile, SaveThenOpenGivesBackTheTextAndAFailedSaveKeepsTheOldFile) {
  const auto dir = std::filesystem::temp_directory_path() / "vorrel_script_file_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "a.txt").string();
  std::string error;
  ASSERT_TRUE(WriteScriptFile(path, "延时,2,秒钟\r\n鼠标左键单击,1,2", error)) << error;
  std::string back;
  ASSERT_TRUE(ReadScriptFile(path, back, error)) << error;
  EXPECT_EQ(back, "延时,2,秒钟\r\n鼠标左键单击,1,2");

  EXPECT_FALSE(WriteScriptFile(path, "😀", error));
  EXPECT_NE(error.find("😀"), std::string::npos);
  ASSERT_TRUE(ReadScriptFile(path, back, error));
  EXPECT_EQ(back, "延时,2,秒钟\r\n鼠标左键单击,1,2");
  std::filesystem::remove_all(dir);
}

// A script as large as a file may be that is read: 64 MiB of 16-byte lines,
// four million of them, read in full, the first and last (in code page 936)
// as they were written; a byte more and it is refused with the reason,
// the text read before kept. The most memory a script takes, held by the
// 32-bit program too.
TEST(ScriptFile, AScriptUpToTheReadCapIsReadInFullAndOneByteMoreIsRefused) {
  std::string delay, unencodable;
  ASSERT_TRUE(EncodeScriptFile("延时,1000,秒钟\r\n", delay, unencodable));
  const std::string filler = "abc,1000,20000\r\n";
  ASSERT_EQ(delay.size(), filler.size());
  const std::size_t lines = kMaxReadBytes / filler.size();
  std::string bytes;
  bytes.reserve(kMaxReadBytes);
  bytes += delay;
  for (std::size_t i = 2; i < lines; ++i) bytes += filler;
  bytes += delay;
  ASSERT_EQ(bytes.size(), kMaxReadBytes);
  const auto path =
      std::filesystem::temp_directory_path() / ("vorrel_script_at_the_cap_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes = std::string();

  std::string script, error;
  ASSERT_TRUE(ReadScriptFile(path.string(), script, error)) << error;
  const std::string cleaned = ScriptCleanup(script);
  const std::vector<std::string_view> split = SplitScriptLines(cleaned);
  ASSERT_EQ(split.size(), lines);
  EXPECT_EQ(split.front(), "延时,1000,秒钟");
  EXPECT_EQ(split[lines / 2], "abc,1000,20000");
  EXPECT_EQ(split.back(), "延时,1000,秒钟");

  std::ofstream(path, std::ios::binary | std::ios::app) << ' ';
  EXPECT_FALSE(ReadScriptFile(path.string(), script, error));
  EXPECT_NE(error.find(kFileTooLargeText), std::string::npos) << error;
  EXPECT_EQ(script.size(), lines * filler.size() + 2 * (std::string("延时,1000,秒钟\r\n").size() - delay.size()));
  std::filesystem::remove(path);
}

// What a crash or a power cut leaves of a file (zeros, a cut-off character)
// does not read whole; every file the program writes does, LF line ends too.
TEST(ScriptFile, TellsWhetherEveryByteReadsAsText) {
  const struct {
    const char* name;
    std::string bytes;
    bool whole;
  } cases[] = {
      {"empty", "", true},
      {"code page 936", "\xD1\xD3\xCA\xB1,2,\xC3\xEB\xD6\xD3\r\n", true},
      {"LF line ends", "a,1\nb,2\n", true},
      {"UTF-8 without a mark", "延时,2,秒钟\n", true},
      {"UTF-8 behind its mark, a real U+FFFD too", "\xEF\xBB\xBF笑😀\xEF\xBF\xBD", true},
      {"zeros after the text", std::string("a,1\r\n\0\0\0", 8), false},
      {"all zeros", std::string(16, '\0'), false},
      {"a lead byte cut off at the end", "\xD1\xD3\xCA", false},
      {"bad bytes behind the mark", "\xEF\xBB\xBF" "a\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodesWithoutLoss(c.bytes), c.whole) << c.name;
  for (const char* text : {"延时,2,秒钟\r\n", "键盘输入文本,😀", "鏂囦欢", "a\nb"}) {
    EXPECT_TRUE(DecodesWithoutLoss(EncodeTextKeepingEveryCharacter(text))) << text;
  }
}

TEST(ScriptFile, NamesEachCharacterCodePage936CannotHoldWithItsLineAndPlace) {
  using U = UnencodableCharacter;
  EXPECT_EQ(FindUnencodableCharacters("延时,2,秒钟\r\n", 8), std::vector<U>{});
  // Lines end at CR LF only; places count characters, not bytes; each
  // character is named where it first stands.
  EXPECT_EQ(FindUnencodableCharacters("键盘输入文本,笑😀\r\na\nÄ好😀\r\n😀Ä\r\n\r\nx🎉", 8),
            (std::vector<U>{{1, 9, "😀"}, {2, 3, "Ä"}, {5, 2, "🎉"}}));
  EXPECT_EQ(FindUnencodableCharacters("😀🎉Ä", 2), (std::vector<U>{{1, 1, "😀"}, {1, 2, "🎉"}}));
}

}  // namespace
}  // namespace vorrel
