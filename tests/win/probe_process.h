// Starts the probe window program for a test and reads what it recorded.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorrel::testing {

struct ProbeRecord {
  long long microseconds = 0;
  std::string window;  // the probe's name for the receiving window
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool sent = false;  // sent (SendMessage family) rather than posted
};

// A mark the probe showed (--mark, probe::kShowMark): whose, and when.
struct ProbeMarkShown {
  std::string window;  // "mark", "mark#3"
  long long microseconds = 0;
};

// A picture child's picture coming or going (--picture-after,
// --popup-every, kShowPicture), once painted.
struct PictureChange {
  long long microseconds = 0;
  std::string window;  // the picture child's name
  bool shown = false;
};

struct ProbeWindow {
  HWND hwnd = nullptr;
  POINT clientOrigin{};  // screen position of the client area's top-left
  SIZE clientSize{};
};

// The folder of the running test executable (the probe is built beside it).
std::wstring ExeDir();

// A temporary file path unique to this process and call.
std::wstring TempFilePath(const wchar_t* stem);

class ProbeProcess {
 public:
  // Starts probe.exe and waits until it has created its windows, at most
  // `readyTimeoutMs` (many windows take long on a busy machine); `options`
  // are more of the probe's command line (see probe_protocol.h).
  explicit ProbeProcess(const std::wstring& title, int windows = 1, int readyTimeoutMs = 20000,
                        const std::wstring& options = L"");
  ~ProbeProcess();
  ProbeProcess(const ProbeProcess&) = delete;
  ProbeProcess& operator=(const ProbeProcess&) = delete;

  bool Ready() const { return ready_; }
  const ProbeWindow& Window(const std::string& name) const;
  HWND Hwnd(const std::string& name) const { return Window(name).hwnd; }
  DWORD ProcessId() const { return pi_.dwProcessId; }

  std::vector<ProbeRecord> Records() const;
  // The marks shown so far, in order; and showing the mark of `top`.
  std::vector<ProbeMarkShown> MarksShown() const;
  void ShowMark(const std::string& top = "top") const;
  std::vector<PictureChange> PictureChanges() const;
  // Shows or hides the picture of top-level window `top`.
  void ShowPicture(bool shown, const std::string& top = "top") const;
  // Polls the records until `done` accepts them or `timeoutMs` passes.
  std::vector<ProbeRecord> WaitFor(const std::function<bool(const std::vector<ProbeRecord>&)>& done,
                                   int timeoutMs = 5000) const;
  // Waits until at least `count` records have arrived.
  std::vector<ProbeRecord> WaitForCount(size_t count, int timeoutMs = 5000) const;

  // The text of the probe's edit control in top-level window `top`.
  std::string EditText(const std::string& top = "top") const;
  // The probe thread's view of Shift, Ctrl, Alt and their sides, as
  // "S C A LS RS LC RC LA RA" with 1 for down ("0 0 0 0 0 0 0 0 0": none).
  std::string KeysDown(const std::string& top = "top") const;
  void Hang(int milliseconds) const;
  void Quit();

 private:
  std::vector<std::string> Lines() const;
  // Posts `message` to window `top` and returns the rest of the first new
  // log line that starts with `prefix`.
  std::string Ask(UINT message, const std::string& top, const std::string& prefix) const;

  std::wstring logPath_;
  PROCESS_INFORMATION pi_{};
  std::map<std::string, ProbeWindow> windows_;
  bool ready_ = false;
};

// Records whose message lies in [first, last], in arrival order.
std::vector<ProbeRecord> Only(const std::vector<ProbeRecord>& records, UINT first, UINT last);

}  // namespace vorrel::testing
