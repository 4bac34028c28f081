#include "engine/run_log.h"

#include <algorithm>
#include <cstring>

namespace vorrel {

std::string DroppedRowsText(uint64_t dropped) { return "较早的" + std::to_string(dropped) + "行日志已删除"; }

RunLog::RunLog(Clock clock, size_t maxRows, size_t dropRows, size_t maxTextBytes)
    : clock_(std::move(clock)), maxRows_(std::max<size_t>(maxRows, 2)),
      dropRows_(std::clamp<size_t>(dropRows, 1, std::max<size_t>(maxRows, 2) - 1)), maxTextBytes_(maxTextBytes) {}

void RunLog::Append(std::string_view message) {
  std::shared_ptr<const ChangeNotifier> notifier;
  size_t rows;
  {
    std::lock_guard lock(mutex_);
    // Taken under the lock, so the rows' times never go back.
    const uint64_t when = PackDateTime(clock_());
    // Room for the new row and the dropped-rows row.
    if (entries_.size() + 2 > maxRows_) DropOldestLocked(when);
    const size_t length = message.size();
    if (chunks_.empty() || used_ + length > chunkSizes_.back()) {
      const size_t size = length > kChunkBytes ? length : kChunkBytes;
      // The newest text stays: the oldest blocks go until the new one fits.
      while (!chunks_.empty() && textBytes_ + size > maxTextBytes_) DropOldestChunkLocked(when);
      chunks_.push_back(std::make_unique<char[]>(size));
      chunkSizes_.push_back(size);
      textBytes_ += size;
      used_ = 0;
    }
    if (length) std::memcpy(chunks_.back().get() + used_, message.data(), length);
    const uint32_t chunk = firstChunk_ + static_cast<uint32_t>(chunks_.size() - 1);
    entries_.push_back({when, chunk, static_cast<uint32_t>(used_), static_cast<uint32_t>(length)});
    used_ += length;
    ++appended_;
    rows = entries_.size() + (dropped_ ? 1 : 0);
    notifier = NotifierLocked();
  }
  if (notifier && *notifier) (*notifier)(rows);
}

void RunLog::NoteDroppedLocked(size_t count, uint64_t when) {
  dropped_ += count;
  droppedWhen_ = when;
}

void RunLog::DropOldestLocked(uint64_t when) {
  const size_t count = std::min(dropRows_, entries_.size());
  entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count));
  NoteDroppedLocked(count, when);
  // Free the chunks that no kept row uses; the last one stays for appends.
  const uint32_t keepFrom = entries_.empty() ? firstChunk_ + static_cast<uint32_t>(chunks_.size() - 1)
                                             : entries_.front().chunk;
  while (firstChunk_ != keepFrom && chunks_.size() > 1) {
    textBytes_ -= chunkSizes_.front();
    chunks_.pop_front();
    chunkSizes_.pop_front();
    ++firstChunk_;
  }
}

void RunLog::DropOldestChunkLocked(uint64_t when) {
  // Rows are in chunk order: the oldest chunk's rows are at the front.
  size_t count = 0;
  while (count < entries_.size() && entries_[count].chunk == firstChunk_) ++count;
  entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count));
  if (count) NoteDroppedLocked(count, when);
  textBytes_ -= chunkSizes_.front();
  chunks_.pop_front();
  chunkSizes_.pop_front();
  ++firstChunk_;
  if (chunks_.empty()) used_ = 0;
}

void RunLog::Clear() {
  std::shared_ptr<const ChangeNotifier> notifier;
  {
    std::lock_guard lock(mutex_);
    entries_.clear();
    chunks_.clear();
    chunkSizes_.clear();
    textBytes_ = 0;
    firstChunk_ = 0;
    used_ = 0;
    dropped_ = 0;
    notifier = NotifierLocked();
  }
  if (notifier && *notifier) (*notifier)(0);
}

void RunLog::SetChangeNotifier(ChangeNotifier notifier) {
  auto shared = std::make_shared<const ChangeNotifier>(std::move(notifier));
  std::lock_guard lock(mutex_);
  notifier_ = std::move(shared);
}

size_t RunLog::Size() const {
  std::lock_guard lock(mutex_);
  return entries_.size() + (dropped_ ? 1 : 0);
}

size_t RunLog::Size(uint64_t& firstSequence) const {
  std::lock_guard lock(mutex_);
  firstSequence = appended_ - entries_.size();
  return entries_.size() + (dropped_ ? 1 : 0);
}

uint64_t RunLog::DroppedRows() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

RunLogRow RunLog::RowLocked(const Entry& e) const {
  const char* chunk = chunks_[static_cast<uint32_t>(e.chunk - firstChunk_)].get();
  return {DateTimeText(UnpackDateTime(e.when)), std::string(chunk + e.offset, e.length)};
}

bool RunLog::Row(size_t index, RunLogRow& row) const {
  std::lock_guard lock(mutex_);
  if (dropped_) {
    if (index == 0) {
      row = {DateTimeText(UnpackDateTime(droppedWhen_)), DroppedRowsText(dropped_)};
      return true;
    }
    --index;
  }
  if (index >= entries_.size()) return false;
  row = RowLocked(entries_[index]);
  return true;
}

std::vector<RunLogRow> RunLog::Rows() const {
  std::vector<RunLogRow> rows;
  std::lock_guard lock(mutex_);
  rows.reserve(entries_.size() + 1);
  if (dropped_) rows.push_back({DateTimeText(UnpackDateTime(droppedWhen_)), DroppedRowsText(dropped_)});
  for (const Entry& e : entries_) rows.push_back(RowLocked(e));
  return rows;
}

uint64_t RunLog::RowsSince(uint64_t next, std::vector<RunLogRow>& rows, uint64_t* firstSequence) const {
  std::lock_guard lock(mutex_);
  const uint64_t first = appended_ - entries_.size();
  if (firstSequence) *firstSequence = std::max(next, first);
  for (uint64_t sequence = std::max(next, first); sequence < appended_; ++sequence) {
    rows.push_back(RowLocked(entries_[static_cast<size_t>(sequence - first)]));
  }
  return appended_;
}

size_t RunLog::MemoryBytes() const {
  std::lock_guard lock(mutex_);
  size_t bytes = entries_.size() * sizeof(Entry);
  for (size_t size : chunkSizes_) bytes += size;
  return bytes;
}

void RunLog::SetListener(Listener listener) {
  // Whichever appending thread comes first hands over every row not yet
  // handed over, under the follower's own lock: rows leave in log order,
  // and the log's lock is never held while the listener runs.
  struct Follower {
    std::mutex mutex;
    uint64_t next = 0;
    Listener listener;
  };
  auto follower = std::make_shared<Follower>();
  follower->listener = std::move(listener);
  {
    std::lock_guard lock(mutex_);
    follower->next = appended_;
  }
  SetChangeNotifier([this, follower](size_t) {
    std::lock_guard lock(follower->mutex);
    std::vector<RunLogRow> rows;
    uint64_t sequence = 0;
    follower->next = RowsSince(follower->next, rows, &sequence);
    if (!follower->listener) return;
    for (const RunLogRow& row : rows) follower->listener(static_cast<int64_t>(sequence++), row);
  });
}

RunLog& TheRunLog() {
  static RunLog log;
  return log;
}

void AppendRunLog(std::string_view message) { TheRunLog().Append(message); }
void ClearRunLog() { TheRunLog().Clear(); }

}  // namespace vorrel
