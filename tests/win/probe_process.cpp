#include "probe_process.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "base/file_io.h"
#include "base/wide_win32.h"
#include "probe_protocol.h"

namespace vorrel::testing {

std::wstring ExeDir() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir = path;
  return dir.substr(0, dir.find_last_of(L"\\/"));
}

std::wstring TempFilePath(const wchar_t* stem) {
  static LONG counter = 0;
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  return std::wstring(dir) + stem + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(InterlockedIncrement(&counter)) + L".log";
}

ProbeProcess::ProbeProcess(const std::wstring& title, int windows, int readyTimeoutMs, const std::wstring& options) {
  logPath_ = TempFilePath(L"vorrel-probe");
  std::wstring cmd = L"\"" + ExeDir() + L"\\probe.exe\" --title \"" + title + L"\" --log \"" + logPath_ +
                     L"\" --windows " + std::to_wstring(windows) + L" " + options;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) {
    return;
  }
  const DWORD deadline = GetTickCount() + readyTimeoutMs;
  while (GetTickCount() < deadline) {
    const std::vector<std::string> lines = Lines();
    // Messages may follow at once (a window under the mouse pointer gets
    // hit tests), so "ready" need not be the last line any more.
    if (std::find(lines.begin(), lines.end(), "ready") != lines.end()) {
      for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string tag, name;
        unsigned long long hwnd = 0;
        ProbeWindow w;
        if (in >> tag >> name >> hwnd >> w.clientOrigin.x >> w.clientOrigin.y >> w.clientSize.cx >>
                w.clientSize.cy &&
            tag == "window") {
          w.hwnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(hwnd));
          windows_[name] = w;
        }
      }
      ready_ = true;
      return;
    }
    if (WaitForSingleObject(pi_.hProcess, 20) == WAIT_OBJECT_0) return;
  }
}

ProbeProcess::~ProbeProcess() {
  if (pi_.hProcess) {
    TerminateProcess(pi_.hProcess, 0);
    WaitForSingleObject(pi_.hProcess, 5000);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }
  DeleteFileW(logPath_.c_str());
}

const ProbeWindow& ProbeProcess::Window(const std::string& name) const {
  static const ProbeWindow none;
  const auto it = windows_.find(name);
  return it == windows_.end() ? none : it->second;
}

std::vector<std::string> ProbeProcess::Lines() const {
  std::string bytes, error;
  std::vector<std::string> lines;
  if (!ReadWholeFile(Narrow(logPath_), bytes, error)) return lines;
  size_t start = 0;
  for (size_t nl; (nl = bytes.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(bytes.substr(start, nl - start));
  }
  return lines;  // a final line without its newline is still being written
}

std::vector<ProbeRecord> ProbeProcess::Records() const {
  std::vector<ProbeRecord> records;
  for (const std::string& line : Lines()) {
    if (line.rfind("msg ", 0) != 0) continue;
    ProbeRecord r;
    char name[64];
    unsigned long long hwnd = 0, wp = 0, lp = 0;
    unsigned msg = 0;
    char kind = 0;
    if (std::sscanf(line.c_str(), "msg %lld %63s %llu %X %llX %llX %c", &r.microseconds, name, &hwnd, &msg,
                    &wp, &lp, &kind) == 7) {
      r.window = name;
      r.hwnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(hwnd));
      r.msg = msg;
      r.wParam = static_cast<WPARAM>(wp);
      r.lParam = static_cast<LPARAM>(static_cast<ULONG_PTR>(lp));
      r.sent = kind == 'S';
      records.push_back(r);
    }
  }
  return records;
}

std::vector<ProbeMarkShown> ProbeProcess::MarksShown() const {
  std::vector<ProbeMarkShown> shown;
  for (const std::string& line : Lines()) {
    char name[64];
    ProbeMarkShown m;
    if (std::sscanf(line.c_str(), "shown %63s %lld", name, &m.microseconds) == 2) {
      m.window = name;
      shown.push_back(m);
    }
  }
  return shown;
}

void ProbeProcess::ShowMark(const std::string& top) const { PostMessageW(Hwnd(top), probe::kShowMark, 0, 0); }

std::vector<PictureChange> ProbeProcess::PictureChanges() const {
  std::vector<PictureChange> changes;
  for (const std::string& line : Lines()) {
    char what[16], name[64];
    PictureChange c;
    if (std::sscanf(line.c_str(), "picture %15s %lld %63s", what, &c.microseconds, name) == 3) {
      c.shown = std::string(what) == "shown";
      c.window = name;
      changes.push_back(c);
    }
  }
  return changes;
}

void ProbeProcess::ShowPicture(bool shown, const std::string& top) const {
  PostMessageW(Hwnd(top), probe::kShowPicture, shown ? 1 : 0, 0);
}

std::vector<ProbeRecord> ProbeProcess::WaitFor(
    const std::function<bool(const std::vector<ProbeRecord>&)>& done, int timeoutMs) const {
  const DWORD deadline = GetTickCount() + timeoutMs;
  std::vector<ProbeRecord> records = Records();
  while (!done(records) && GetTickCount() < deadline) {
    Sleep(10);
    records = Records();
  }
  return records;
}

std::vector<ProbeRecord> ProbeProcess::WaitForCount(size_t count, int timeoutMs) const {
  return WaitFor([count](const auto& r) { return r.size() >= count; }, timeoutMs);
}

std::string ProbeProcess::EditText(const std::string& top) const {
  const std::string suffix = top.size() > 3 ? top.substr(3) : "";
  return Ask(probe::kDumpText, top, "text edit" + suffix + " ");
}

std::string ProbeProcess::KeysDown(const std::string& top) const { return Ask(probe::kDumpKeys, top, "keys "); }

std::string ProbeProcess::Ask(UINT message, const std::string& top, const std::string& prefix) const {
  const size_t before = Lines().size();
  PostMessageW(Hwnd(top), message, 0, 0);
  const DWORD deadline = GetTickCount() + 5000;
  while (GetTickCount() < deadline) {
    const std::vector<std::string> lines = Lines();
    for (size_t i = before; i < lines.size(); ++i) {
      if (lines[i].rfind(prefix, 0) == 0) return lines[i].substr(prefix.size());
    }
    Sleep(10);
  }
  return "<no answer>";
}

void ProbeProcess::Hang(int milliseconds) const {
  PostMessageW(Hwnd("top"), probe::kHang, static_cast<WPARAM>(milliseconds), 0);
}

void ProbeProcess::Quit() {
  PostMessageW(Hwnd("top"), probe::kQuit, 0, 0);
  if (pi_.hProcess) WaitForSingleObject(pi_.hProcess, 5000);
}

std::vector<ProbeRecord> Only(const std::vector<ProbeRecord>& records, UINT first, UINT last) {
  std::vector<ProbeRecord> out;
  for (const ProbeRecord& r : records) {
    if (r.msg >= first && r.msg <= last) out.push_back(r);
  }
  return out;
}

}  // namespace vorrel::testing
