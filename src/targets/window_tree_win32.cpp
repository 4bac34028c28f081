#include <windows.h>

#include <string>

#include "base/wide_win32.h"
#include "targets/window_tree.h"

namespace vorrel {
namespace {

HWND H(int64_t window) { return reinterpret_cast<HWND>(static_cast<intptr_t>(window)); }
int64_t N(HWND window) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(window)); }

class Win32WindowTree : public WindowTree {
 public:
  int64_t Desktop() const override { return N(GetDesktopWindow()); }
  int64_t FirstChild(int64_t w) const override { return N(GetWindow(H(w), GW_CHILD)); }
  int64_t NextSibling(int64_t w) const override { return N(GetWindow(H(w), GW_HWNDNEXT)); }
  bool IsVisible(int64_t w) const override { return IsWindowVisible(H(w)) != FALSE; }

  std::string Title(int64_t w) const override {
    const int length = GetWindowTextLengthW(H(w));
    if (length <= 0) return {};
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(H(w), buffer.data(), length + 1);
    buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return Narrow(buffer);
  }

  std::string ClassName(int64_t w) const override {
    wchar_t buffer[256];
    const int got = GetClassNameW(H(w), buffer, 256);
    return got > 0 ? Narrow(std::wstring_view(buffer, got)) : std::string();
  }

  uint32_t ProcessId(int64_t w) const override {
    DWORD pid = 0;
    GetWindowThreadProcessId(H(w), &pid);
    return pid;
  }

  std::string ProcessImagePath(uint32_t processId) const override {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return {};
    wchar_t buffer[MAX_PATH * 4];
    DWORD size = MAX_PATH * 4;
    std::string path;
    if (QueryFullProcessImageNameW(process, 0, buffer, &size)) path = Narrow(std::wstring_view(buffer, size));
    CloseHandle(process);
    return path;
  }

  uint32_t OwnProcessId() const override { return GetCurrentProcessId(); }
  int64_t OwnConsoleWindow() const override { return N(GetConsoleWindow()); }
};

}  // namespace

const WindowTree& SystemWindowTree() {
  static Win32WindowTree tree;
  return tree;
}

}  // namespace vorrel
