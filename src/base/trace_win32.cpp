#include "base/trace_win32.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/wide_win32.h"
#include "vorrel_version.h"

namespace vorrel {
namespace {

// The trace file: each line with its line break in one WriteFile, called
// under the ring's lock, so lines of different threads never mix.
class TraceFile final : public TraceSink {
 public:
  explicit TraceFile(HANDLE file) : file_(file) {}
  ~TraceFile() override { CloseHandle(file_); }
  void Write(std::string_view line) override {
    char buffer[TraceRing::kLineBytes + 2];
    std::memcpy(buffer, line.data(), line.size());
    buffer[line.size()] = '\r';
    buffer[line.size() + 1] = '\n';
    DWORD written = 0;
    // A failure here has nowhere left to be told.
    (void)WriteFile(file_, buffer, static_cast<DWORD>(line.size() + 2), &written, nullptr);
  }

 private:
  HANDLE file_;
};

// The system's words for `error`, in the system's language, UTF-8,
// without the line break it ends with; empty when it has none.
std::string SystemWords(DWORD error) {
  wchar_t words[256];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, words,
                                static_cast<DWORD>(std::size(words)), nullptr);
  while (length > 0 && (words[length - 1] == L'\n' || words[length - 1] == L'\r' || words[length - 1] == L' '))
    --length;
  return Narrow(std::wstring_view(words, length));
}

void ToDebugger(std::string_view line) {
  wchar_t wide[TraceRing::kLineBytes + 2];
  const int length = MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide,
                                         static_cast<int>(std::size(wide)) - 2);
  wide[length] = L'\n';
  wide[length + 1] = L'\0';
  OutputDebugStringW(wide);
}

}  // namespace

void Trace(std::string_view text) {
  const DWORD kept = GetLastError();
  SYSTEMTIME now;
  GetLocalTime(&now);
  char stamp[40];
  const int stampLength = std::snprintf(stamp, sizeof stamp, "%02u:%02u:%02u.%03u [%lu] ", now.wHour, now.wMinute,
                                        now.wSecond, now.wMilliseconds, GetCurrentThreadId());
  std::string line(stamp, static_cast<size_t>(stampLength));
  line += text;
  ProcessTrace().Add(line);
  ToDebugger(std::string_view(line).substr(0, TraceRing::kLineBytes));
  SetLastError(kept);
}

void TraceFailedCall(const char* file, int line, const char* call, DWORD error) {
  const DWORD kept = GetLastError();
  Trace(FailedCallLine(file, line, call, error, SystemWords(error)));
  SetLastError(kept);
}

bool StartTraceFile(const std::string& path, std::string& error) {
  // Others may read the file while it grows (a user watching it, a test).
  const HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    error = SystemWords(code);
    if (error.empty()) error = "错误 " + std::to_string(code);
    return false;
  }
  // The file stays open until another takes its place: the process ends
  // without closing it, and the system keeps what was written.
  static TraceFile* current = nullptr;
  TraceFile* const previous = std::exchange(current, new TraceFile(file));
  ProcessTrace().Attach(current);
  delete previous;
  return true;
}

void TraceProgramStart(std::string_view program, std::string_view what) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char date[32];
  std::snprintf(date, sizeof date, "%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
  std::string text(program);
  text += " " VORREL_VERSION;
  text += sizeof(void*) == 8 ? " (64-bit)" : " (32-bit)";
  text += ", ";
  text += date;
  if (!what.empty()) {
    text += ": ";
    text += what;
  }
  Trace(text);
}

}  // namespace vorrel
