// The recorder window's list of recorded lines, kept in step with a
// recording by appending: a line that can no longer change is written once,
// and each update rewrites only the lines after it, so a long recording
// costs time in proportion to its length, not to its length squared.
#pragma once

#include <cstddef>
#include <string>

#include "recorder/wipe.h"

namespace vorrel {

class RecordedList {
 public:
  // The first line the next update is to bring.
  size_t NextLine() const { return finalShown_; }

  // Replace the list's text from UTF-16 index `from` to its end with `text`.
  struct Edit {
    bool needed = false;
    size_t from = 0;
    std::u16string text;
  };
  // `lines` are the recording's lines from NextLine() on, `finalCount` how
  // many of all its lines can no longer change.
  Edit Update(const WipedLines& lines, size_t finalCount);
  // The list was emptied.
  void Reset();

 private:
  size_t finalShown_ = 0;  // lines shown that can no longer change
  size_t finalChars_ = 0;  // their UTF-16 length, line breaks included
  std::u16string tail_;    // what the list shows after them
};

}  // namespace vorrel
