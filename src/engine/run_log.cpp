#include "engine/run_log.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vorrel {

std::string DroppedRowsText(uint64_t dropped) { return "较早的" + std::to_string(dropped) + "行日志已删除"; }

namespace {

constexpr size_t kWindowBytes = sizeof(int64_t);

std::string TextKey(int64_t window, std::string_view message) {
  std::string key(kWindowBytes + message.size(), '\0');
  std::memcpy(key.data(), &window, kWindowBytes);
  std::memcpy(key.data() + kWindowBytes, message.data(), message.size());
  return key;
}

}  // namespace

int64_t RunLog::Text::Window() const {
  int64_t window = 0;
  if (key.size() >= kWindowBytes) std::memcpy(&window, key.data(), kWindowBytes);
  return window;
}

RunLog::RunLog(Clock clock, size_t maxRows, size_t dropRows, size_t maxTextBytes)
    : clock_(std::move(clock)), maxRows_(std::max<size_t>(maxRows, 2)),
      dropRows_(std::clamp<size_t>(dropRows, 1, std::max<size_t>(maxRows, 2) - 1)), maxTextBytes_(maxTextBytes) {}

void RunLog::Append(std::string_view message, int64_t window) {
  const std::string key = TextKey(window, message);
  std::shared_ptr<const ChangeNotifier> notifier;
  size_t rows;
  {
    std::lock_guard lock(mutex_);
    // Taken under the lock, so the rows' times never go back.
    const uint64_t when = PackDateTime(clock_());
    // Room for the new row and the dropped-rows row.
    if (rowTexts_.size() + 2 > maxRows_) DropOldestRowsLocked(dropRows_, when);
    // A new text that would pass the byte limit: the oldest rows go until
    // their texts leave room (the newest text stays, however long).
    if (textBytes_ + message.size() > maxTextBytes_ && textIds_.find(key) == textIds_.end()) {
      const size_t slack = std::min(kTextSlack, maxTextBytes_ / 4);
      while (!rowTexts_.empty() && textBytes_ + message.size() + slack > maxTextBytes_) DropOldestRowsLocked(1, when);
    }
    rowTexts_.push_back(TextIdLocked(key));
    if (times_.empty() || times_.back().when != when) times_.push_back({when, appended_});
    ++appended_;
    rows = rowTexts_.size() + (dropped_ ? 1 : 0);
    notifier = NotifierLocked();
  }
  if (notifier && *notifier) (*notifier)(rows);
}

uint32_t RunLog::TextIdLocked(std::string_view key) {
  if (const auto it = textIds_.find(key); it != textIds_.end()) {
    ++texts_[it->second].rows;
    return it->second;
  }
  uint32_t id;
  if (!freeTexts_.empty()) {
    id = freeTexts_.back();
    freeTexts_.pop_back();
  } else {
    id = static_cast<uint32_t>(texts_.size());
    texts_.emplace_back();
  }
  Text& text = texts_[id];
  text.key.assign(key);
  text.rows = 1;
  textIds_.emplace(text.key, id);
  textBytes_ += text.Message().size();
  return id;
}

void RunLog::DropOldestRowsLocked(size_t count, uint64_t when) {
  count = std::min(count, rowTexts_.size());
  for (size_t i = 0; i < count; ++i) {
    Text& text = texts_[rowTexts_[i]];
    if (--text.rows > 0) continue;
    // No row uses this text any more.
    textIds_.erase(text.key);
    textBytes_ -= text.Message().size();
    std::string().swap(text.key);
    freeTexts_.push_back(rowTexts_[i]);
  }
  rowTexts_.erase(rowTexts_.begin(), rowTexts_.begin() + static_cast<std::ptrdiff_t>(count));
  // The time of the first row held stays.
  const uint64_t first = FirstSequenceLocked();
  while (times_.size() > 1 && times_[1].firstSequence <= first) times_.pop_front();
  if (count) {
    dropped_ += count;
    droppedWhen_ = when;
  }
}

void RunLog::Clear() {
  std::shared_ptr<const ChangeNotifier> notifier;
  {
    std::lock_guard lock(mutex_);
    rowTexts_.clear();
    times_.clear();
    texts_.clear();
    freeTexts_.clear();
    textIds_.clear();
    textBytes_ = 0;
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
  return rowTexts_.size() + (dropped_ ? 1 : 0);
}

size_t RunLog::Size(uint64_t& firstSequence) const {
  std::lock_guard lock(mutex_);
  firstSequence = FirstSequenceLocked();
  return rowTexts_.size() + (dropped_ ? 1 : 0);
}

uint64_t RunLog::DroppedRows() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

RunLogRow RunLog::RowLocked(uint64_t sequence) const {
  // The last run of times that starts at or before the row.
  const auto after = std::upper_bound(times_.begin(), times_.end(), sequence,
                                      [](uint64_t s, const TimeRun& run) { return s < run.firstSequence; });
  const uint64_t when = after == times_.begin() ? 0 : std::prev(after)->when;
  const Text& text = texts_[rowTexts_[static_cast<size_t>(sequence - FirstSequenceLocked())]];
  return {DateTimeText(UnpackDateTime(when)), std::string(text.Message()), text.Window()};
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
  if (index >= rowTexts_.size()) return false;
  row = RowLocked(FirstSequenceLocked() + index);
  return true;
}

std::vector<RunLogRow> RunLog::Rows() const {
  std::vector<RunLogRow> rows;
  std::lock_guard lock(mutex_);
  rows.reserve(rowTexts_.size() + 1);
  if (dropped_) rows.push_back({DateTimeText(UnpackDateTime(droppedWhen_)), DroppedRowsText(dropped_)});
  for (uint64_t sequence = FirstSequenceLocked(); sequence < appended_; ++sequence) rows.push_back(RowLocked(sequence));
  return rows;
}

uint64_t RunLog::RowsSince(uint64_t next, std::vector<RunLogRow>& rows, uint64_t* firstSequence) const {
  std::lock_guard lock(mutex_);
  const uint64_t from = std::max(next, FirstSequenceLocked());
  if (firstSequence) *firstSequence = from;
  for (uint64_t sequence = from; sequence < appended_; ++sequence) rows.push_back(RowLocked(sequence));
  return appended_;
}

uint64_t RunLog::SequencesOf(int64_t window, uint64_t next, std::vector<uint64_t>& sequences,
                             uint64_t& firstSequence) const {
  std::lock_guard lock(mutex_);
  firstSequence = FirstSequenceLocked();
  // One look at each new row's text: a million rows take a few milliseconds.
  for (uint64_t sequence = std::max(next, firstSequence); sequence < appended_; ++sequence) {
    if (texts_[rowTexts_[static_cast<size_t>(sequence - firstSequence)]].Window() == window) {
      sequences.push_back(sequence);
    }
  }
  return appended_;
}

bool RunLog::RowAt(uint64_t sequence, RunLogRow& row) const {
  std::lock_guard lock(mutex_);
  if (sequence < FirstSequenceLocked() || sequence >= appended_) return false;
  row = RowLocked(sequence);
  return true;
}

size_t RunLog::MemoryBytes() const {
  std::lock_guard lock(mutex_);
  // The containers' own sizes; the hash index's nodes and buckets as about
  // four words a text.
  size_t bytes = rowTexts_.size() * sizeof(uint32_t) + times_.size() * sizeof(TimeRun) +
                 texts_.size() * (sizeof(Text) + 4 * sizeof(void*)) + freeTexts_.capacity() * sizeof(uint32_t);
  for (const Text& text : texts_) bytes += text.key.capacity() + 1;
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
