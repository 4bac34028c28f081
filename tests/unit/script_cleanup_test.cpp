#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_cleanup.h"

namespace vorrel {
namespace {

// The first form of the clean-up, which scanned from every LF to the end of
// the white space after it (quadratic on long runs of LF lines). Kept here
// as the reference the one-pass form must match. `from`, when given, gets
// the place in `script` of each character kept.
std::string ReferenceCleanup(std::string_view script, std::vector<size_t>* from = nullptr) {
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
    if (from) from->push_back(i);
    out += script[i++];
  }
  if (out.starts_with("\r\n")) {
    out.erase(0, 2);
    if (from) from->erase(from->begin(), from->begin() + 2);
  }
  if (out.ends_with("\r\n")) {
    out.erase(out.size() - 2);
    if (from) from->resize(from->size() - 2);
  }
  return out;
}

// The line of `script` each line of its tidied text begins on: the CR LFs
// before the place of the line's first character, plus one.
std::vector<int32_t> ReferenceLineNumbers(std::string_view script) {
  std::vector<size_t> from;
  const std::string tidied = ReferenceCleanup(script, &from);
  std::vector<int32_t> numbers;
  for (size_t at = 0; at < tidied.size();) {
    int32_t line = 1;
    for (size_t j = 0; j + 1 < script.size() && j + 1 <= from[at]; ++j) {
      if (script[j] == '\r' && script[j + 1] == '\n') ++line;
    }
    numbers.push_back(line);
    const size_t end = tidied.find("\r\n", at);
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return numbers;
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
    const TidiedScript tidied = TidyScript(text);
    ASSERT_EQ(tidied.text, ReferenceCleanup(text)) << testing::PrintToString(text);
    ASSERT_EQ(tidied.lineNumbers, ReferenceLineNumbers(text)) << testing::PrintToString(text);
  }
}

// A run of a file names each line by the file's own number, blank lines
// counted, as `check` and `diagnose` do.
TEST(TidyScript, KeepsTheNumbersOfTheLinesItWasTidiedFrom) {
  const struct {
    std::string script, text;
    std::vector<int32_t> numbers;
  } cases[] = {
      {"a\r\nb", "a\r\nb", {1, 2}},
      {"a\r\n\r\n  \r\nb\r\n\r\nc\r\n", "a\r\nb\r\nc", {1, 4, 6}},
      {"\r\n\r\na\r\n", "a", {3}},
      {" \r\nb", " \r\nb", {1, 2}},  // a blank first line stays
      {"a \r\n\t\r\n b", "a \r\n b", {1, 3}},
      {"", "", {}},
      {"\r\n\r\n", "", {}},
  };
  for (const auto& c : cases) {
    const TidiedScript tidied = TidyScript(c.script);
    EXPECT_EQ(tidied.text, c.text) << testing::PrintToString(c.script);
    EXPECT_EQ(tidied.lineNumbers, c.numbers) << testing::PrintToString(c.script);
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
