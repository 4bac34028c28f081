// What the soak reads of another process: its threads, handles and windows,
// and under Wine its memory from the Linux side.
#pragma once

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace soak {

inline int ThreadCount(DWORD pid) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 t{};
  t.dwSize = sizeof t;
  int n = 0;
  for (BOOL ok = Thread32First(snap, &t); ok; ok = Thread32Next(snap, &t)) n += t.th32OwnerProcessID == pid;
  CloseHandle(snap);
  return n;
}

// A file read to its end (files under /proc claim a size of 0).
inline std::string ReadStream(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(f);
  return bytes;
}

// Under Wine, the Linux process of a program whose command line holds
// `needle`, from the Linux /proc (Wine's Z: drive), or 0. Wine leaves a
// process's private bytes at 0 in its memory counters, and walking another
// process's memory with VirtualQueryEx stalls it for a second; /proc reads
// the same figures from outside.
inline int LinuxPidOf(const std::vector<std::string>& needles) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int pid = 0;
  do {
    const int n = _wtoi(found.cFileName);
    if (n <= 0) continue;
    std::string cmd = ReadStream(L"Z:\\proc\\" + std::to_wstring(n) + L"\\cmdline");
    std::replace(cmd.begin(), cmd.end(), '/', '\\');
    bool all = true;
    for (const std::string& needle : needles) all = all && cmd.find(needle) != std::string::npos;
    if (all) pid = n;
  } while (!pid && FindNextFileW(find, &found));
  FindClose(find);
  return pid;
}

// A "Key:   N kB" figure of /proc/PID/status, in MB.
inline double LinuxStatusMb(int pid, const std::string& key) {
  const std::string status = ReadStream(L"Z:\\proc\\" + std::to_wstring(pid) + L"\\status");
  const size_t at = status.find("\n" + key + ":");
  return at == std::string::npos ? 0 : std::atof(status.c_str() + at + key.size() + 2) / 1024;
}

// The handles a process holds, from the system's list of all handles
// (Wine does not count them for GetProcessHandleCount).
struct SystemHandleEntry {
  ULONG ownerPid;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  PVOID object;
  ULONG access;
};
struct SystemHandles {
  ULONG count;
  SystemHandleEntry entries[1];
};
extern "C" LONG NTAPI NtQuerySystemInformation(int infoClass, PVOID info, ULONG length, PULONG returned);

inline int HandleCount(HANDLE process, DWORD pid) {
  DWORD counted = 0;
  if (GetProcessHandleCount(process, &counted) && counted > 0) return static_cast<int>(counted);
  constexpr int kSystemHandleInformation = 16;
  std::vector<unsigned char> buffer(1 << 20);
  for (int tries = 0; tries < 6; ++tries) {
    ULONG returned = 0;
    const LONG status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                                 static_cast<ULONG>(buffer.size()), &returned);
    if (status == 0) {
      const auto* list = reinterpret_cast<const SystemHandles*>(buffer.data());
      int n = 0;
      for (ULONG i = 0; i < list->count; ++i) n += list->entries[i].ownerPid == pid;
      return n;
    }
    buffer.resize(std::max<size_t>(buffer.size() * 2, returned + 4096));
  }
  return -1;
}

struct WindowTally {
  DWORD pid;
  int n;
};

// Callbacks are plain functions: a lambda would not have the system's
// calling convention in the 32-bit program.
inline BOOL CALLBACK CountChildWindow(HWND, LPARAM p) {
  ++reinterpret_cast<WindowTally*>(p)->n;
  return TRUE;
}

inline BOOL CALLBACK CountTopWindow(HWND top, LPARAM p) {
  auto* c = reinterpret_cast<WindowTally*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(top, &owner);
  if (owner != c->pid) return TRUE;
  ++c->n;
  EnumChildWindows(top, CountChildWindow, p);
  return TRUE;
}

// The windows of a process, top-level and child: most of its USER objects.
inline int WindowCount(DWORD pid) {
  WindowTally count{pid, 0};
  EnumWindows(CountTopWindow, reinterpret_cast<LPARAM>(&count));
  return count.n;
}

inline DWORD FindProcess(const wchar_t* name) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W p{};
  p.dwSize = sizeof p;
  DWORD pid = 0;
  for (BOOL ok = Process32FirstW(snap, &p); ok && !pid; ok = Process32NextW(snap, &p)) {
    if (_wcsicmp(p.szExeFile, name) == 0) pid = p.th32ProcessID;
  }
  CloseHandle(snap);
  return pid;
}

// A message box the process shows (a dialog of the system's class), or null.
struct BoxSearch {
  DWORD pid;
  HWND found;
};
inline BOOL CALLBACK LookForBox(HWND top, LPARAM p) {
  auto* search = reinterpret_cast<BoxSearch*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(top, &pid);
  wchar_t name[16] = {};
  if (pid == search->pid && IsWindowVisible(top) && GetClassNameW(top, name, 16) && lstrcmpW(name, L"#32770") == 0) {
    search->found = top;
    return FALSE;
  }
  return TRUE;
}
inline HWND FindMessageBox(DWORD pid) {
  BoxSearch search{pid, nullptr};
  EnumWindows(LookForBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A message box's text: its static control 0xFFFF, as the system makes it.
inline std::wstring MessageBoxText(HWND box) {
  wchar_t text[512] = {};
  DWORD_PTR copied = 0;
  const HWND item = GetDlgItem(box, 0xFFFF);
  if (item) SendMessageTimeoutW(item, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000, &copied);
  return text;
}

}  // namespace soak
