// Cases for the text codecs, shared by the native and the Windows tests so
// both implementations are held to the same results.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_codec.h"

namespace vorrel::testcases {

struct Cp936Case {
  std::string cp936;
  std::string utf8;
};

inline std::vector<Cp936Case> Cp936RoundTrips() {
  return {
      {"", ""},
      {"abc,123\r\n", "abc,123\r\n"},
      // 鼠标左键单击 in code page 936
      {"\xCA\xF3\xB1\xEA\xD7\xF3\xBC\xFC\xB5\xA5\xBB\xF7", "鼠标左键单击"},
      // 中文 and the full-width comma, which is ordinary text
      {"\xD6\xD0\xCE\xC4\xA3\xAC", "中文，"},
      // 键 whose trail byte 0xFC is not ASCII, next to ASCII
      {"Ctrl\xBC\xFC" "A\xBC\xFC", "Ctrl键A键"},
      // A trail byte equal to an ASCII letter: 丂 is 0x81 0x40 ('@')
      {"\x81\x40", "丂"},
  };
}

// The checks both converters must pass.
inline void ExpectCp936Conversions() {
  for (const auto& c : Cp936RoundTrips()) {
    EXPECT_EQ(Cp936ToUtf8(c.cp936), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToCp936(c.utf8), c.cp936) << c.utf8;
  }
  // A character code page 936 lacks becomes one '?', the rest stays.
  EXPECT_EQ(Utf8ToCp936("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToCp936("한中"), "?\xD6\xD0");  // Hangul is not in code page 936
  // Characters the code page lacks but has look-alikes for (À for à, ² for
  // 2, ¢ for the full-width ￠, ª for a): never the look-alike.
  EXPECT_EQ(Utf8ToCp936("À²¢ª|é"), "????|\xA8\xA6");
  std::string bytes;
  for (const char* lacking : {"À", "²", "¢", "ª", "Ā", "😀", "한"}) {
    EXPECT_FALSE(TryUtf8ToCp936(std::string("a") + lacking, bytes)) << lacking;
    EXPECT_EQ(bytes, "a?") << lacking;
  }
  EXPECT_TRUE(TryUtf8ToCp936("中é文€ ?", bytes));
  EXPECT_EQ(bytes, "\xD6\xD0\xA8\xA6\xCE\xC4\x80 ?");
}

}  // namespace vorrel::testcases
