// One window's rows of the run log, for a log view that shows them alone
// (showing "全部" is showing the log itself). The view holds the numbers
// of that window's rows (8 bytes each) only while it is shown, and each
// refresh looks only at the rows appended since the last one, so a log of
// a million rows costs one pass when the view is made and then nothing
// more than its new rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/run_log.h"

namespace vorrel {

class RunLogWindowView {
 public:
  // Empty until the first Refresh. Lives no longer than `log`.
  RunLogWindowView(const RunLog& log, int64_t window) : log_(log), window_(window) {}

  int64_t Window() const { return window_; }
  // Takes in the window's rows appended since the last refresh and lets go
  // of those the log no longer holds. True when rows left the front (older
  // rows dropped, or a clear): a list showing the view then shows it anew
  // instead of only adding rows at the end.
  bool Refresh();
  // As of the last refresh.
  size_t Size() const { return sequences_.size(); }
  // Row `index` of the view; false when it is past the end or the log no
  // longer holds it (dropped or cleared since the last refresh).
  bool Row(size_t index, RunLogRow& row) const;

 private:
  const RunLog& log_;
  const int64_t window_;
  std::deque<uint64_t> sequences_;  // the window's rows held, oldest first
  uint64_t next_ = 0;               // the first row the next refresh looks at
};

}  // namespace vorrel
