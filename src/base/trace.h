// The trace: short lines about what went wrong inside the program (a
// system call that failed, and where), kept in a ring of fixed size so that
// the newest are always at hand, and handed on as they come to whoever
// writes them out (the debugger's output, a trace file). Any thread may add
// a line; adding takes a lock and a copy, no allocation.
//
// A line never holds a secret: callers add the place and the name of a
// call and the system's error, never typed text, a window's values or its
// text beyond what the run log shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vorrel {

// Where the lines of a ring go besides the ring, in the order they came.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // Called under the ring's lock: it must not add to the trace itself.
  virtual void Write(std::string_view line) = 0;
};

class TraceRing {
 public:
  // A longer line is cut to this many bytes, at a character's start.
  static constexpr size_t kLineBytes = 240;

  struct Line {
    uint64_t number = 0;  // 1 for the first line ever added
    std::string text;
    friend bool operator==(const Line&, const Line&) = default;
  };

  // A ring of `capacity` lines (at least 1), all its memory taken now.
  explicit TraceRing(size_t capacity);
  TraceRing(const TraceRing&) = delete;
  TraceRing& operator=(const TraceRing&) = delete;

  // Keeps `text` (cut to kLineBytes) as the newest line, the oldest going
  // when the ring is full, and hands it to the sink, if one is attached.
  // Returns the line's number.
  uint64_t Add(std::string_view text);

  // The lines kept, oldest first.
  std::vector<Line> Lines() const;
  // How many lines were ever added; those not in Lines() were overwritten.
  uint64_t Added() const;

  // From now on every line also goes to `sink` (null: to none); the lines
  // kept go to it first, so it sees them all in order, none twice.
  void Attach(TraceSink* sink);

 private:
  struct Slot {
    uint64_t number = 0;
    uint8_t size = 0;
    char text[kLineBytes];
  };
  static_assert(kLineBytes <= 255);

  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  uint64_t added_ = 0;
  TraceSink* sink_ = nullptr;
};

// The ring of this process, 512 lines; never destroyed, so a thread that
// still runs while the process ends may still add to it.
TraceRing& ProcessTrace();

// The place of a source file as a trace names it: the path from its "src/"
// or "tests/" folder on (the compiler may have been given it absolute or
// relative), or the file's own name when it has neither.
std::string_view TraceSourcePlace(std::string_view file);

// The line for a system call that failed: "src/x.cpp:12 CreateFileW failed:
// error 5 (Access is denied.)". A code past 16 bits (an HRESULT) is written
// in hexadecimal; the system's words lose their line breaks and trailing
// blanks, and are left out when there are none.
std::string FailedCallLine(std::string_view file, int line, std::string_view call, uint32_t error,
                           std::string_view systemWords);

// The switch both programs take first on their command line, before
// anything else: "--trace FILE" writes the trace to FILE as it happens.
// Takes it out of `args` into `path`; false when "--trace" has no file
// after it (then `args` stays as it was). No switch leaves `path` empty.
bool TakeTraceSwitch(std::vector<std::string>& args, std::string& path);
// What both programs say when the switch has no file, and when the file
// cannot be written ("无法写入跟踪文件“t.txt”：拒绝访问。").
inline constexpr const char* kTraceNeedsFileText = "--trace 后面要写跟踪文件的名字";
std::string TraceFileUnwritableText(const std::string& path, const std::string& why);

}  // namespace vorrel
