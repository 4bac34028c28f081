// The run log: time-stamped lines from workers and run commands. Appends come
// from any thread under one lock; the list view shows the store virtually, so
// a million rows cost memory, not time. Workers write the same few lines
// again and again ("窗口【h】执行开始了", a find-image result), so a row is
// the number of its text, kept once however many rows use it, and a row's
// time is kept once for all the rows of that second: an endless run of 88
// windows adds a few bytes a row. It would still grow without end, so the
// log keeps the newest rows only, within a number of rows and of text bytes:
// older ones are dropped in blocks, and a first row says how many went.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/local_time.h"

namespace vorrel {

struct RunLogRow {
  std::string timeText;  // as DateTimeText writes it
  std::string message;
  int64_t window = 0;  // the window the row is about; 0: the run as a whole
};

// "较早的N行日志已删除": the first row once older rows have been dropped.
std::string DroppedRowsText(uint64_t dropped);

class RunLog {
 public:
  using Clock = std::function<LocalDateTime()>;
  // Told after every append and clear, with the row count as it was then.
  // It runs on the thread that changed the log, after the log's lock is
  // released, so it may read the log; a window posts itself a message here
  // and reads the rows when it handles it.
  using ChangeNotifier = std::function<void(size_t rowCount)>;
  // Gets every row once, in log order: `sequence` numbers all rows ever
  // appended (see RowsSince). Called outside the log's lock, never twice at
  // once; a clear is not told.
  using Listener = std::function<void(int64_t sequence, const RunLogRow& row)>;

  // At most this many rows, the dropped-rows row included.
  static constexpr size_t kMaxRows = 1'000'000;
  // Rows dropped at once when the log is full: dropping one row per append
  // would move the view's rows on every line.
  static constexpr size_t kDropRows = size_t{1} << 16;
  // At most about this many bytes of distinct message text; beyond it the
  // oldest rows go until their texts leave kTextSlack bytes of room.
  static constexpr size_t kMaxTextBytes = size_t{128} << 20;
  static constexpr size_t kTextSlack = 1 << 20;

  explicit RunLog(Clock clock = NowLocal, size_t maxRows = kMaxRows, size_t dropRows = kDropRows,
                  size_t maxTextBytes = kMaxTextBytes);

  // A row about `window` (0: about the run as a whole). The window is kept
  // with the row's text, not per row: a worker's rows are few texts.
  void Append(std::string_view message, int64_t window = 0);
  void Clear();
  void SetChangeNotifier(ChangeNotifier notifier);
  // For a reader that writes the log out as it grows (the runner): rows
  // appended from now on go to `listener`. Made with the change notifier,
  // so it replaces any notifier set before.
  void SetListener(Listener listener);

  size_t Size() const;
  // False when `index` is past the end (the log may have been cleared).
  bool Row(size_t index, RunLogRow& row) const;
  std::vector<RunLogRow> Rows() const;
  // How many older rows have been dropped since the last clear.
  uint64_t DroppedRows() const;
  // The row count and the sequence number of the first row held (see
  // RowsSince), read together: a reader showing the rows knows whether the
  // rows it shows moved up (older ones dropped, or a clear) or only grew.
  size_t Size(uint64_t& firstSequence) const;
  // Bytes held for the rows, text and bookkeeping together.
  size_t MemoryBytes() const;

  // Every row appended since the log was made has a sequence number, 0, 1,
  // 2, ..., kept across clears. Adds to `rows` the message rows still held
  // whose number is `next` or later, in order, and returns the number the
  // next append will get: a reader that passes it back next time sees each
  // row once.
  uint64_t RowsSince(uint64_t next, std::vector<RunLogRow>& rows, uint64_t* firstSequence = nullptr) const;

  // For a view of one window's rows (RunLogWindowView): adds to `sequences`
  // the numbers of the rows about `window` still held whose number is
  // `next` or later, in order; sets `firstSequence` to the number of the
  // first row held, and returns the number the next append will get.
  uint64_t SequencesOf(int64_t window, uint64_t next, std::vector<uint64_t>& sequences, uint64_t& firstSequence) const;
  // The row numbered `sequence`; false when it is no longer held.
  bool RowAt(uint64_t sequence, RunLogRow& row) const;

 private:
  // A distinct message text of a window and how many held rows use it.
  // `key` is the window's eight bytes, then the message: the index finds a
  // text of a window in one look.
  struct Text {
    std::string key;
    uint32_t rows = 0;
    int64_t Window() const;
    std::string_view Message() const { return std::string_view(key).substr(sizeof(int64_t)); }
  };
  // The rows from `firstSequence` on, up to the next run's, share one time.
  struct TimeRun {
    uint64_t when;  // PackDateTime
    uint64_t firstSequence;
  };
  RunLogRow RowLocked(uint64_t sequence) const;
  uint32_t TextIdLocked(std::string_view key);
  void DropOldestRowsLocked(size_t count, uint64_t when);
  std::shared_ptr<const ChangeNotifier> NotifierLocked() const { return notifier_; }
  uint64_t FirstSequenceLocked() const { return appended_ - rowTexts_.size(); }

  const Clock clock_;
  const size_t maxRows_;
  const size_t dropRows_;
  const size_t maxTextBytes_;
  mutable std::mutex mutex_;
  std::shared_ptr<const ChangeNotifier> notifier_;
  std::deque<uint32_t> rowTexts_;  // each held row's text, oldest first
  std::deque<TimeRun> times_;
  // Texts by number; a deque, so that a text never moves and the index's
  // views of it stay valid. Numbers of texts no row uses any more are
  // reused.
  std::deque<Text> texts_;
  std::vector<uint32_t> freeTexts_;
  std::unordered_map<std::string_view, uint32_t> textIds_;
  size_t textBytes_ = 0;   // the sizes of the texts held
  uint64_t appended_ = 0;  // rows appended since the log was made
  uint64_t dropped_ = 0;   // rows dropped since the last clear
  uint64_t droppedWhen_ = 0;
};

// The program's one log and its two commands.
RunLog& TheRunLog();
void AppendRunLog(std::string_view message);
void ClearRunLog();

}  // namespace vorrel
