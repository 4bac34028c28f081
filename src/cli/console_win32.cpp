#include "cli/console_win32.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "base/text_codec.h"
#include "base/trace_win32.h"
#include "cli/console_text.h"
#include "engine/program_exit.h"

namespace vorrel {
namespace {

// A standard stream of the runner. The program's UTF-8 goes out whole
// characters at a time: to a console window as UTF-16 through
// WriteConsoleW, so it shows Chinese whatever the console's code page; to a
// file or a pipe as code page 936 bytes, as a Chinese Windows's cmd.exe
// writes redirected text and as script files are kept, so Notepad, `type`
// and a batch file's own lines in the same log all read it alike. (A
// character that code page has no form for is written as "?".)
class StandardStreamBuffer : public std::streambuf {
 public:
  StandardStreamBuffer(HANDLE handle, bool console) : handle_(handle), console_(console) {
    setp(buffer_, buffer_ + sizeof buffer_);
  }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override {
    pending_.append(pbase(), pptr());
    setp(buffer_, buffer_ + sizeof buffer_);
    const size_t complete = CompleteUtf8Length(pending_);
    if (complete == 0) return 0;
    const std::string_view piece = std::string_view(pending_).substr(0, complete);
    const bool written = console_ ? WriteToConsole(Utf8ToUtf16(piece)) : WriteBytes(Utf8ToCp936(piece));
    pending_.erase(0, complete);
    return written ? 0 : -1;
  }

 private:
  bool WriteToConsole(const std::u16string& wide) {
    for (size_t done = 0; done < wide.size();) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
      if (!WriteConsoleW(handle_, wide.data() + done, chunk, &written, nullptr) || written == 0) {
        VORREL_TRACE_FAILED("WriteConsoleW");
        return false;
      }
      done += written;
    }
    return true;
  }

  bool WriteBytes(const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
      if (!WriteFile(handle_, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
        VORREL_TRACE_FAILED("WriteFile(standard stream)");
        return false;
      }
      done += written;
    }
    return true;
  }

  HANDLE handle_;
  bool console_;
  char buffer_[4096];
  std::string pending_;  // the start of a character whose other bytes have not come yet
};

// Made once and never destroyed: the streams flush into them up to the
// process's very end. A stream with no handle keeps the C runtime's.
void WriteThroughOurBuffer(DWORD which, std::ostream& stream) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  stream.rdbuf(new StandardStreamBuffer(handle, GetConsoleMode(handle, &mode) != FALSE));
}

std::atomic<DWORD> runThread{0};
std::atomic<int> interrupts{0};

BOOL WINAPI OnConsoleControl(DWORD event) {
  const DWORD thread = runThread.load();
  if (thread == 0) EndConsoleProcess(kExitInterrupted);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    interrupts.fetch_add(1);
    if (!PostThreadMessageW(thread, WM_NULL, 0, 0)) VORREL_TRACE_FAILED("PostThreadMessageW(Ctrl+C)");
    return TRUE;
  }
  // The console is closing (or the session ends): the system ends the
  // process when this returns, so give the run the time to let go of held
  // keys as a second Ctrl+C would, and wait here.
  interrupts.fetch_add(2);
  if (!PostThreadMessageW(thread, WM_NULL, 0, 0)) VORREL_TRACE_FAILED("PostThreadMessageW(console closing)");
  Sleep(kExitPatienceMs + 1000);
  return FALSE;
}

}  // namespace

void BeginConsoleSession() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  WriteThroughOurBuffer(STD_OUTPUT_HANDLE, std::cout);
  WriteThroughOurBuffer(STD_ERROR_HANDLE, std::cerr);
  // Without it Ctrl+C ends the runner at once, with the keys it holds down.
  if (!SetConsoleCtrlHandler(OnConsoleControl, TRUE)) VORREL_TRACE_FAILED("SetConsoleCtrlHandler");
}

void EndConsoleSession() {
  std::cout.flush();
  std::cerr.flush();
}

void EndConsoleProcess(int exitCode) {
  EndConsoleSession();
  EndProcessNow(exitCode);
}

void TakeOverInterrupts(uint32_t threadId) { runThread.store(threadId); }

int Interrupts() { return interrupts.load(); }

}  // namespace vorrel
