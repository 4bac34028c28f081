// A soak target's log file, whose lines are never lost to a write the disk
// refuses (a full disk on a shared machine): a lost line would read as a
// lost message. What the disk did not take is held and written before the
// next line; once it is all in, a line "held N" says how many writes were
// refused, so the report can tell.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace soak {

class HeldLog {
 public:
  // Writes up to `size` bytes; how many it took (0: refused).
  using Writer = std::function<size_t(const char* data, size_t size)>;
  explicit HeldLog(Writer writer) : writer_(std::move(writer)) {}

  // Adds a line; false while some of the log is still held.
  bool Write(const std::string& line) {
    pending_ += line + "\n";
    return Flush();
  }

  bool Flush() {
    while (!pending_.empty()) {
      const size_t written = writer_(pending_.data(), pending_.size());
      if (written == 0) {
        ++refused_;
        return false;
      }
      pending_.erase(0, written);
      if (pending_.empty() && refused_ > 0) pending_ = "held " + std::to_string(std::exchange(refused_, 0)) + "\n";
    }
    return true;
  }

 private:
  Writer writer_;
  std::string pending_;
  int refused_ = 0;
};

}  // namespace soak
