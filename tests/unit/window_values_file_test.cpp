#include "script/window_values_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "script/script_file.h"
#include "values_file_cases.h"

namespace vorrel {
namespace {

std::string WriteTemp(const std::string& bytes) {
  const auto path = std::filesystem::temp_directory_path() / ("vorrel_values_" + std::to_string(::getpid()));
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

TEST(ValuesFile, ReadsTheRowsInEveryEncodingNotepadSaves) {
  for (const testcases::ValuesFileCase& c : testcases::AccountValuesFiles()) {
    const std::string path = WriteTemp(c.bytes);
    std::vector<WindowValues> rows;
    std::string error;
    EXPECT_TRUE(ReadValuesFile(path, rows, error)) << c.encoding << ": " << error;
    EXPECT_EQ(rows, testcases::AccountRows()) << c.encoding;
    std::filesystem::remove(path);
  }
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::optional<std::string> text;  // nullopt: refused
  ValuesEncoding encoding = ValuesEncoding::kUtf8;
  const char* errorPart = "";  // what the refusal says, in part
};

TEST(ValuesFile, TellsTheEncodingsApartAndRefusesWhatIsNoneOfThemWhole) {
  using enum ValuesEncoding;
  const DecodeCase cases[] = {
      {"empty", "", "", kUtf8},
      {"a UTF-16 mark alone", "\xFF\xFE", "", kUtf16Le},
      {"UTF-16 beyond the basic plane", testcases::Utf16Bytes(u"a\U0001F600\tb", false), "a\U0001F600\tb", kUtf16Le},
      {"ASCII alone", "zhang01\tmima-01\r\n", "zhang01\tmima-01\r\n", kUtf8},
      // The rule for the one ambiguous case: without a mark, valid UTF-8
      // wins. These are the code page 936 bytes of "鏂囦欢".
      {"code page 936 bytes that form UTF-8 too", "\xE6\x96\x87\xE4\xBB\xB6", "文件", kUtf8},
      // What the export writes for that text carries the mark, and so
      // reads back as it was.
      {"the export of that text", EncodeTextKeepingEveryCharacter("鏂囦欢"), "鏂囦欢", kUtf8WithBom},
      {"code page 936 beside its euro sign", "\x80\xD6\xD0", "€中", kCp936},
      {"UTF-16 of odd length", testcases::Utf16Bytes(u"ab", false) + "c", std::nullopt, kUtf16Le, "奇数"},
      {"a lone high surrogate", testcases::Utf16Bytes(u"a\r\n\xD83D" u"b", true), std::nullopt, kUtf16Be,
       "第2行有不成对的UTF-16代理字符"},
      {"a lone low surrogate at the end", testcases::Utf16Bytes(u"a\xDE00", false), std::nullopt, kUtf16Le, "代理"},
      {"a zero character in UTF-16", testcases::Utf16Bytes(std::u16string_view(u"a\0b", 3), false), std::nullopt, kUtf16Le, "零字符"},
      {"UTF-16 without its mark", testcases::Utf16Bytes(u"甲\tx\r\n", false, false), std::nullopt, kUtf8,
       "第1行含有零字节"},
      {"a UTF-8 mark before bytes that are not UTF-8", "\xEF\xBB\xBF" "ok\r\n\xD6\xD0", std::nullopt, kUtf8WithBom,
       "第2行不是有效的UTF-8"},
      {"a byte that is no code page 936", "ok\r\nab\xFF", std::nullopt, kCp936, "第2行既不是有效的UTF-8，也不是GBK"},
      {"a code page 936 lead byte at the end", "\xD6\xD0\xD6", std::nullopt, kCp936, "GBK"},
      {"a lead byte before a line break", "\xD6\r\n", std::nullopt, kCp936, "第1行"},
  };
  for (const DecodeCase& c : cases) {
    DecodedValuesFile decoded;
    std::string error;
    const bool read = DecodeValuesFile(c.bytes, decoded, error);
    EXPECT_EQ(read, c.text.has_value()) << c.what << ": " << error;
    EXPECT_EQ(decoded.encoding, c.encoding) << c.what;
    if (c.text) {
      EXPECT_EQ(decoded.text, *c.text) << c.what;
      EXPECT_EQ(error, "") << c.what;
    } else {
      EXPECT_EQ(decoded.text, "") << c.what;
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
    }
  }
}

// What cannot be read leaves the rows as they were.
TEST(ValuesFile, AFileThatIsNoTextGivesNoRows) {
  const std::string path = WriteTemp(testcases::Utf16Bytes(u"甲\tx\r\n", false, false));
  std::vector<WindowValues> rows = {{"kept"}};
  std::string error;
  EXPECT_FALSE(ReadValuesFile(path, rows, error));
  EXPECT_EQ(rows, (std::vector<WindowValues>{{"kept"}}));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(path);
  EXPECT_FALSE(ReadValuesFile(path, rows, error));  // gone
}

}  // namespace
}  // namespace vorrel
