#include "engine/run_log.h"

#include <cstring>

namespace vorrel {

RunLog::RunLog(Clock clock) : clock_(std::move(clock)) {}

void RunLog::Append(std::string_view message) {
  const uint64_t when = PackDateTime(clock_());
  std::lock_guard lock(mutex_);
  const size_t length = message.size();
  if (chunks_.empty() || used_ + length > chunkSizes_.back()) {
    const size_t size = length > kChunkBytes ? length : kChunkBytes;
    chunks_.push_back(std::make_unique<char[]>(size));
    chunkSizes_.push_back(size);
    used_ = 0;
  }
  if (length) std::memcpy(chunks_.back().get() + used_, message.data(), length);
  entries_.push_back({when, static_cast<uint32_t>(chunks_.size() - 1), static_cast<uint32_t>(used_),
                      static_cast<uint32_t>(length)});
  used_ += length;
  if (listener_) listener_(static_cast<int64_t>(entries_.size() - 1), RowLocked(entries_.back()));
}

void RunLog::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  chunks_.clear();
  chunkSizes_.clear();
  used_ = 0;
  if (listener_) listener_(-1, RunLogRow{});
}

void RunLog::SetListener(Listener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

size_t RunLog::Size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

RunLogRow RunLog::RowLocked(const Entry& e) const {
  return {DateTimeText(UnpackDateTime(e.when)), std::string(chunks_[e.chunk].get() + e.offset, e.length)};
}

bool RunLog::Row(size_t index, RunLogRow& row) const {
  std::lock_guard lock(mutex_);
  if (index >= entries_.size()) return false;
  row = RowLocked(entries_[index]);
  return true;
}

std::vector<RunLogRow> RunLog::Rows() const {
  std::lock_guard lock(mutex_);
  std::vector<RunLogRow> rows;
  rows.reserve(entries_.size());
  for (const Entry& e : entries_) rows.push_back(RowLocked(e));
  return rows;
}

size_t RunLog::MemoryBytes() const {
  std::lock_guard lock(mutex_);
  size_t bytes = entries_.size() * sizeof(Entry);
  for (size_t size : chunkSizes_) bytes += size;
  return bytes;
}

RunLog& TheRunLog() {
  static RunLog log;
  return log;
}

void AppendRunLog(std::string_view message) { TheRunLog().Append(message); }
void ClearRunLog() { TheRunLog().Clear(); }

}  // namespace vorrel
