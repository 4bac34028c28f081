#include "engine/run_log_view.h"

#include <vector>

namespace vorrel {

bool RunLogWindowView::Refresh() {
  std::vector<uint64_t> added;
  uint64_t first = 0;
  next_ = log_.SequencesOf(window_, next_, added, first);
  bool moved = false;
  while (!sequences_.empty() && sequences_.front() < first) {
    sequences_.pop_front();
    moved = true;
  }
  sequences_.insert(sequences_.end(), added.begin(), added.end());
  return moved;
}

bool RunLogWindowView::Row(size_t index, RunLogRow& row) const {
  return index < sequences_.size() && log_.RowAt(sequences_[index], row);
}

}  // namespace vorrel
