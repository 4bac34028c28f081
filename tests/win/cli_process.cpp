#include "cli_process.h"

#include <thread>

#include "probe_process.h"

namespace vorrel::testing {

namespace {

void Drain(HANDLE pipe, std::string& into) {
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buf, sizeof buf, &got, nullptr) && got > 0) into.append(buf, got);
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

  std::wstring cmd = L"\"" + ExeDir() + L"\\vorrel-cli.exe\" " + arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = outWrite;
  si.hStdError = errWrite;
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                      nullptr, &si, &pi);
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (started) {
    std::thread errReader(Drain, errRead, std::ref(result.err));
    std::thread outReader(Drain, outRead, std::ref(result.out));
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
  return result;
}

}  // namespace vorrel::testing
