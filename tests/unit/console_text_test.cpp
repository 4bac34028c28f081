#include "cli/console_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vorrel {
namespace {

TEST(CompleteUtf8Length, CutsOnlyBetweenCharacters) {
  const std::string han = "中";      // E4 B8 AD
  const std::string emoji = "\xF0\x9F\x98\x80";
  const std::pair<std::string, size_t> cases[] = {
      {"", 0},
      {"abc", 3},
      {"a" + han, 4},
      {"a" + han.substr(0, 1), 1},
      {"a" + han.substr(0, 2), 1},
      {"é", 2},
      {"a\xC3", 1},
      {emoji, 4},
      {"x" + emoji.substr(0, 3), 1},
      {"x" + emoji.substr(0, 1), 1},
      // Malformed bytes are never held back.
      {"\x80\x80", 2},
      {"a\x80\x80\x80\x80", 5},
      {"a\xFF", 2},
      {"a\xC0", 2},
      {"\xE4\xB8\xAD\xAD", 4},
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(CompleteUtf8Length(text), length) << testing::PrintToString(text);
}

// Pieces of a text cut anywhere and written as they complete come out as
// the whole text.
TEST(CompleteUtf8Length, PiecesWrittenAsTheyCompleteRebuildTheText) {
  const std::string text = "窗口【4242】执行开始了 ok é \xF0\x9F\x98\x80 end";
  for (size_t piece = 1; piece <= 5; ++piece) {
    std::string pending, written;
    for (size_t at = 0; at < text.size(); at += piece) {
      pending += text.substr(at, piece);
      const size_t complete = CompleteUtf8Length(pending);
      written += pending.substr(0, complete);
      pending.erase(0, complete);
    }
    EXPECT_TRUE(pending.empty()) << piece;
    EXPECT_EQ(written, text) << piece;
  }
}

}  // namespace
}  // namespace vorrel
