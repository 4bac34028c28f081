#include "ui/recorder/recorder_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_codec.h"

namespace vorrel {
namespace {

// A list fed by a growing recording: what it shows, and the least index any
// update rewrote from.
struct Shown {
  RecordedList list;
  std::u16string text;
  void Apply(const std::vector<std::string>& all, size_t finalCount, size_t& rewroteFrom) {
    WipedLines from;
    for (size_t i = list.NextLine(); i < all.size(); ++i) from.emplace_back(all[i].data(), all[i].size());
    const RecordedList::Edit edit = list.Update(from, finalCount);
    if (!edit.needed) return;
    ASSERT_LE(edit.from, text.size());
    text.replace(edit.from, std::u16string::npos, edit.text);
    rewroteFrom = edit.from;
  }
};

std::u16string Script(const std::vector<std::string>& lines) {
  std::u16string text;
  for (const std::string& l : lines) text += Utf8ToUtf16(l) + u"\r\n";
  return text;
}

TEST(RecordedList, AppendsAndRewritesOnlyWhatCanStillChange) {
  Shown shown;
  size_t from = 0;
  std::vector<std::string> lines = {"键盘输入字符,a"};
  shown.Apply(lines, 0, from);
  EXPECT_EQ(shown.text, Script(lines));
  lines[0] = "键盘输入字符,ab";  // the text grows
  shown.Apply(lines, 0, from);
  EXPECT_EQ(shown.text, Script(lines));
  EXPECT_EQ(from, 0u);
  lines.push_back("鼠标左键单击,1,2");  // the text line is final now; the click may still double
  shown.Apply(lines, 1, from);
  EXPECT_EQ(shown.text, Script(lines));
  lines.back() = "鼠标左键双击,1,2";
  shown.Apply(lines, 1, from);
  EXPECT_EQ(shown.text, Script(lines));
  EXPECT_EQ(from, Script({lines[0]}).size());  // the final line was not written again
  const size_t before = shown.text.size();
  shown.Apply(lines, 2, from);  // nothing new: no edit
  EXPECT_EQ(shown.text.size(), before);
  EXPECT_EQ(from, Script({lines[0]}).size());
}

TEST(RecordedList, ALongRecordingIsWrittenOnceLineByLine) {
  Shown shown;
  std::vector<std::string> lines;
  size_t rewritten = 0;
  for (int i = 0; i < 2000; ++i) {
    lines.push_back("鼠标右键单击," + std::to_string(i) + ",5");
    size_t from = 0;
    shown.Apply(lines, lines.size() - 1, from);  // the last line is still open
    rewritten += shown.text.size() - from;
  }
  EXPECT_EQ(shown.text, Script(lines));
  // Every line was written at most twice: once as the open tail, once more
  // as it became final together with the next one.
  EXPECT_LE(rewritten, 2 * shown.text.size());
}

TEST(RecordedList, ResetStartsAnEmptyList) {
  Shown shown;
  size_t from = 0;
  shown.Apply({"延时,5,毫秒", "鼠标中键单击,1,1"}, 2, from);
  shown.list.Reset();
  shown.text.clear();
  shown.Apply({"鼠标中键单击,3,3"}, 1, from);
  EXPECT_EQ(shown.text, Script({"鼠标中键单击,3,3"}));
}

}  // namespace
}  // namespace vorrel
