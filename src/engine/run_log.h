// The run log: time-stamped lines from workers and run commands, kept until
// cleared. Appends come from any thread under one lock; the list view shows
// the store virtually, so a million rows cost memory, not time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/local_time.h"

namespace vorrel {

struct RunLogRow {
  std::string timeText;  // as DateTimeText writes it
  std::string message;
};

class RunLog {
 public:
  using Clock = std::function<LocalDateTime()>;
  // Called under the log's lock, so rows arrive in order: `index` of the
  // new row, or -1 after the log was cleared. Must be quick (post a
  // message, write a line) and must not call back into the log.
  using Listener = std::function<void(int64_t index, const RunLogRow& row)>;

  explicit RunLog(Clock clock = NowLocal);

  void Append(std::string_view message);
  void Clear();
  void SetListener(Listener listener);

  size_t Size() const;
  // False when `index` is past the end (the log may have been cleared).
  bool Row(size_t index, RunLogRow& row) const;
  std::vector<RunLogRow> Rows() const;
  // Bytes held for the rows, text and bookkeeping together.
  size_t MemoryBytes() const;

 private:
  struct Entry {
    uint64_t when;        // PackDateTime
    uint32_t chunk;
    uint32_t offset;
    uint32_t length;
  };
  RunLogRow RowLocked(const Entry& e) const;

  static constexpr size_t kChunkBytes = 1 << 20;

  Clock clock_;
  mutable std::mutex mutex_;
  Listener listener_;
  std::deque<Entry> entries_;
  // Message bytes in fixed chunks: growing never moves earlier text.
  std::vector<std::unique_ptr<char[]>> chunks_;
  std::vector<size_t> chunkSizes_;
  size_t used_ = 0;  // bytes used in the last chunk
};

// The program's one log and its two commands.
RunLog& TheRunLog();
void AppendRunLog(std::string_view message);
void ClearRunLog();

}  // namespace vorrel
