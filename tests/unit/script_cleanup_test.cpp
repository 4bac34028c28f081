#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "script/script_cleanup.h"

namespace vorrel {
namespace {

// The first form of the clean-up, which scanned from every LF to the end of
// the white space after it (quadratic on long runs of LF lines). Kept here
// as the reference the one-pass form must match.
std::string ReferenceCleanup(std::string_view script) {
  const auto isBlank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  std::string out;
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] == '\n') {
      size_t lastCr = std::string_view::npos;
      for (size_t j = i + 1; j < script.size() && isBlank(script[j]); ++j) {
        if (script[j] == '\r') lastCr = j;
      }
      if (lastCr != std::string_view::npos) {
        i = lastCr + 1;
        continue;
      }
    }
    out += script[i++];
  }
  if (out.starts_with("\r\n")) out.erase(0, 2);
  if (out.ends_with("\r\n")) out.erase(out.size() - 2);
  return out;
}

// Random texts made mostly of white space and line breaks, where the rule
// has the most to decide, with some text and multi-byte characters between.
TEST(ScriptCleanup, MatchesTheReferenceOnRandomTexts) {
  const std::string_view pieces[] = {"\r\n", "\r", "\n", "\n", " ", "\t", "\v", "\f", "a", ",", "鼠", "延时,1,秒钟"};
  std::mt19937 random(20261214);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
    ASSERT_EQ(ScriptCleanup(text), ReferenceCleanup(text)) << testing::PrintToString(text);
  }
}

// Many LF lines inside a CR LF script: no CR follows them, so they stay,
// and one pass reaches the same text as the reference (checked on a size the
// reference finishes quickly).
TEST(ScriptCleanup, LongRunsOfLfLinesStay) {
  const std::string line = "鼠标左键单击,100,200\r\n";
  for (size_t blanks : {size_t{1000}, size_t{200000}}) {
    std::string script;
    for (int i = 0; i < 50; ++i) script += line;
    script += std::string(blanks, '\n');
    for (int i = 0; i < 50; ++i) script += line;
    const std::string cleaned = ScriptCleanup(script);
    EXPECT_EQ(cleaned, script.substr(0, script.size() - 2)) << blanks;
    if (blanks <= 1000) {
      EXPECT_EQ(cleaned, ReferenceCleanup(script));
    }
  }
}

}  // namespace
}  // namespace vorrel
