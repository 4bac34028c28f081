#include "cli_process.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/text_codec.h"
#include "message_pump.h"
#include "probe_process.h"

namespace vorrel::testing {

namespace {

// Reads until the process has ended and the pipe is empty. Not until the
// pipe's end: a Wine service process that the runner's first window call
// starts (the desktop) inherits the write ends and holds them open for the
// rest of the session.
void Drain(HANDLE pipe, HANDLE process, std::string& into) {
  char buf[4096];
  for (;;) {
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    DWORD available = 0, got = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return;  // every writer closed it
    if (available > 0) {
      if (!ReadFile(pipe, buf, sizeof buf, &got, nullptr) || got == 0) return;
      into.append(buf, got);
      continue;
    }
    // Empty after the end: the process wrote everything before it ended.
    if (ended) return;
    Sleep(5);
  }
}

std::string ReadAll(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

CliResult RunCli(const std::wstring& arguments, DWORD timeoutMs) {
  CliResult result;
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  CreatePipe(&outRead, &outWrite, &sa, 0);
  CreatePipe(&errRead, &errWrite, &sa, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

  PROCESS_INFORMATION pi{};
  const bool started = StartCli(arguments, outWrite, errWrite, pi);
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (started) {
    std::thread errReader(Drain, errRead, pi.hProcess, std::ref(result.errBytes));
    std::thread outReader(Drain, outRead, pi.hProcess, std::ref(result.outBytes));
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
      GetExitCodeProcess(pi.hProcess, &result.exitCode);
    } else {
      TerminateProcess(pi.hProcess, 0xFFFFFFFF);
    }
    outReader.join();
    errReader.join();
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  CloseHandle(outRead);
  CloseHandle(errRead);
  result.out = Cp936ToUtf8(result.outBytes);
  result.err = Cp936ToUtf8(result.errBytes);
  return result;
}

bool StartCli(const std::wstring& arguments, HANDLE out, HANDLE err, PROCESS_INFORMATION& pi) {
  std::wstring cmd = L"\"" + ExeDir() + L"\\vorrel-cli.exe\" " + arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out;
  si.hStdError = err;
  pi = {};
  return CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi) !=
         FALSE;
}

BackgroundCli::BackgroundCli(const std::wstring& arguments)
    : outPath_(TempFilePath(L"cli-out")), errPath_(TempFilePath(L"cli-err")) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE out = CreateFileW(outPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
  HANDLE err = CreateFileW(errPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
  started_ = StartCli(arguments, out, err, pi_);
  CloseHandle(out);
  CloseHandle(err);
}

BackgroundCli::~BackgroundCli() {
  if (!started_) return;
  if (WaitForSingleObject(pi_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi_.hProcess, 99);
  CloseHandle(pi_.hProcess);
  CloseHandle(pi_.hThread);
  DeleteFileW(outPath_.c_str());
  DeleteFileW(errPath_.c_str());
}

bool BackgroundCli::WaitForErr(const std::string& text, DWORD limitMs) const {
  return started_ && PumpUntil([&] { return Err().find(text) != std::string::npos; }, limitMs);
}

DWORD BackgroundCli::Finish(DWORD limitMs) {
  PumpUntil([&] { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0; }, limitMs);
  DWORD code = 99;
  if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0) GetExitCodeProcess(pi_.hProcess, &code);
  return code;
}

std::string BackgroundCli::Out() const { return ReadAll(outPath_); }
// Standard error as a user's editor reads the file: code page 936.
std::string BackgroundCli::Err() const { return Cp936ToUtf8(ReadAll(errPath_)); }

}  // namespace vorrel::testing
