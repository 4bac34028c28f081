// One values file, two rows of an account and a password, in each encoding
// Notepad saves: shared by the native tests of the reader and the Windows
// tests that give the files to the runner, so both read the same bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorrel::testcases {

// The rows every file below holds (UTF-8).
inline const std::vector<std::vector<std::string>>& AccountRows() {
  static const std::vector<std::vector<std::string>> rows = {{"甲账号", "secretQ1"}, {"乙账号", "secretQ2"}};
  return rows;
}

// UTF-16 code units as file bytes; a mark in front when `mark` is set.
inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian, bool mark = true) {
  std::string bytes;
  const auto put = [&](char16_t unit) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  if (mark) put(u'\uFEFF');
  for (char16_t unit : text) put(unit);
  return bytes;
}

struct ValuesFileCase {
  const char* encoding;
  std::string bytes;
};

inline std::vector<ValuesFileCase> AccountValuesFiles() {
  const std::u16string text = u"甲账号\tsecretQ1\r\n乙账号\tsecretQ2\r\n";
  return {
      {"UTF-16 LE with its mark (Notepad's \"Unicode\")", Utf16Bytes(text, false)},
      {"UTF-16 BE with its mark (Notepad's \"Unicode big endian\")", Utf16Bytes(text, true)},
      {"UTF-16 LE, LF line ends, no line end at the end", Utf16Bytes(u"甲账号\tsecretQ1\n乙账号\tsecretQ2", false)},
      {"UTF-8 with its mark", "\xEF\xBB\xBF甲账号\tsecretQ1\r\n乙账号\tsecretQ2\r\n"},
      {"UTF-8", "甲账号\tsecretQ1\r\n乙账号\tsecretQ2\r\n"},
      {"code page 936 (Notepad's \"ANSI\" on a Chinese system)",
       "\xBC\xD7\xD5\xCB\xBA\xC5\tsecretQ1\r\n\xD2\xD2\xD5\xCB\xBA\xC5\tsecretQ2\r\n"},
  };
}

}  // namespace vorrel::testcases
