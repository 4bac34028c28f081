#include "cli_session.h"

#include <cstdio>

#include "probe_process.h"

namespace vorrel::testing {
namespace {

ULONGLONG Now() {
  FILETIME t;
  GetSystemTimeAsFileTime(&t);
  return (ULONGLONG{t.dwHighDateTime} << 32) | t.dwLowDateTime;
}

// A console of this process's own for the children to share. Under Wine a
// test started from a shell is attached to a console that cannot carry
// control events; the standard handles keep pointing where they did.
bool OwnConsole() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE),
               err = GetStdHandle(STD_ERROR_HANDLE);
  FreeConsole();
  const bool made = AllocConsole() != FALSE;
  if (!made) std::fprintf(stderr, "AllocConsole: error %lu\n", GetLastError());
  SetStdHandle(STD_INPUT_HANDLE, in);
  SetStdHandle(STD_OUTPUT_HANDLE, out);
  SetStdHandle(STD_ERROR_HANDLE, err);
  return made;
}

}  // namespace

CliSession::CliSession(const std::wstring& arguments) {
  // Ctrl+Break travels through a console: give this process one (the child
  // shares it) if it has none.
  static const bool haveConsole = OwnConsole();
  (void)haveConsole;
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE outWrite = nullptr, errWrite = nullptr;
  CreatePipe(&outRead_, &outWrite, &sa, 0);
  CreatePipe(&errRead_, &errWrite, &sa, 0);
  SetHandleInformation(outRead_, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead_, HANDLE_FLAG_INHERIT, 0);
  std::wstring cmd = L"\"" + ExeDir() + L"\\vorrel-cli.exe\" " + arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = outWrite;
  si.hStdError = errWrite;
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &si,
                      &pi_)) {
    pi_ = {};
  }
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  outReader_ = std::thread([this] { Read(outRead_, true); });
  errReader_ = std::thread([this] { Read(errRead_, false); });
}

CliSession::~CliSession() {
  if (pi_.hProcess) {
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 0xFFFFFFFF);
    WaitForSingleObject(pi_.hProcess, 5000);
  }
  if (outReader_.joinable()) outReader_.join();
  if (errReader_.joinable()) errReader_.join();
  if (pi_.hProcess) {
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }
  CloseHandle(outRead_);
  CloseHandle(errRead_);
}

void CliSession::Read(HANDLE pipe, bool isOut) {
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buf, sizeof buf, &got, nullptr) && got > 0) {
    const ULONGLONG arrived = Now();
    std::lock_guard lock(mutex_);
    if (!isOut) {
      err_.append(buf, got);
      continue;
    }
    partial_.append(buf, got);
    for (size_t end; (end = partial_.find('\n')) != std::string::npos;) {
      out_.push_back({arrived, partial_.substr(0, end)});
      partial_.erase(0, end + 1);
    }
  }
}

bool CliSession::WaitForOut(const std::function<bool(const std::vector<TimedLine>&)>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (done(OutLines())) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
}

std::vector<TimedLine> CliSession::OutLines() const {
  std::lock_guard lock(mutex_);
  return out_;
}

std::string CliSession::Err() const {
  std::lock_guard lock(mutex_);
  return err_;
}

bool CliSession::SendBreak() const {
  if (GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, pi_.dwProcessId)) return true;
  std::fprintf(stderr, "GenerateConsoleCtrlEvent: error %lu, console window %p\n", GetLastError(),
               static_cast<void*>(GetConsoleWindow()));
  return false;
}

bool CliSession::WaitExit(DWORD timeoutMs) {
  if (!pi_.hProcess || WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(pi_.hProcess, &exitCode_);
  FILETIME created, exited, kernel, user;
  if (GetProcessTimes(pi_.hProcess, &created, &exited, &kernel, &user)) {
    exitTime_ = (ULONGLONG{exited.dwHighDateTime} << 32) | exited.dwLowDateTime;
  }
  if (outReader_.joinable()) outReader_.join();
  if (errReader_.joinable()) errReader_.join();
  return true;
}

std::vector<std::string> LogMessages(const std::vector<TimedLine>& lines) {
  std::vector<std::string> messages;
  for (const TimedLine& line : lines) {
    const size_t tab = line.text.find('\t');
    messages.push_back(tab == std::string::npos ? line.text : line.text.substr(tab + 1));
  }
  return messages;
}

}  // namespace vorrel::testing
