#include "ui/recorder/recorder_list.h"

#include <algorithm>

#include "base/text_codec.h"

namespace vorrel {

RecordedList::Edit RecordedList::Update(const WipedLines& lines, size_t finalCount) {
  Edit edit;
  std::u16string text;
  size_t newlyFinalChars = 0;
  const size_t newlyFinal = finalCount > finalShown_ ? std::min(finalCount - finalShown_, lines.size()) : 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::u16string line = Utf8ToUtf16(lines[i]);
    text += line;
    text += u"\r\n";
    if (i < newlyFinal) newlyFinalChars += line.size() + 2;
    WipeString(line);
  }
  if (text != tail_) {
    edit.needed = true;
    edit.from = finalChars_;
    edit.text = text;
  }
  WipeString(tail_);
  tail_ = text.substr(newlyFinalChars);
  WipeString(text);
  finalChars_ += newlyFinalChars;
  finalShown_ += newlyFinal;
  return edit;
}

void RecordedList::Reset() {
  finalShown_ = finalChars_ = 0;
  WipeString(tail_);
}

}  // namespace vorrel
