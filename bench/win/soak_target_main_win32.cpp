// The soak's target program: many top-level windows in one process, each on
// a thread of its own, each with children, an edit control and a picture a
// template matches, each recording what it receives in a file of its own
// (format in soak_protocol.h).
//
// The windows record what was delivered to them and nothing they make
// themselves: the message loop does not translate keys into characters, and
// a child does not pass a wheel message on to its parent.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "probe_protocol.h"
#include "soak_protocol.h"

namespace {

LARGE_INTEGER g_frequency;
// Windows are made one at a time: Wine's X11 side once corrupted its heap
// when 88 threads made theirs at once.
CRITICAL_SECTION g_creating;
std::wstring g_title;
std::wstring g_dir;
std::vector<DWORD> g_picture;  // the probe's picture, 32-bit top-down, drawn once
int g_pictureWidth = 0;
int g_pictureHeight = 0;

// What one window's thread keeps: its log and the names of its windows.
struct WindowLog {
  HANDLE file = INVALID_HANDLE_VALUE;
  std::map<HWND, std::string> names;
  WNDPROC editProc = nullptr;
  HWND edit = nullptr;

  void Write(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
};
thread_local WindowLog* t_log = nullptr;

long long NowUs() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart / g_frequency.QuadPart * 1000000 + now.QuadPart % g_frequency.QuadPart * 1000000 / g_frequency.QuadPart;
}

bool IsRecorded(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEMOVE) ||
         (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || msg == WM_IME_CHAR;
}

void Record(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!t_log || !IsRecorded(msg)) return;
  char line[160];
  std::snprintf(line, sizeof line, "msg %lld %s %X %llX %llX %c", NowUs(), t_log->names[hwnd].c_str(), msg,
                static_cast<unsigned long long>(wp), static_cast<unsigned long long>(static_cast<ULONG_PTR>(lp)),
                InSendMessage() ? 'S' : 'P');
  t_log->Write(line);
}

void DrawPicture() {
  g_pictureWidth = soak::kPicture.right - soak::kPicture.left;
  g_pictureHeight = soak::kPicture.bottom - soak::kPicture.top;
  g_picture.resize(static_cast<size_t>(g_pictureWidth) * g_pictureHeight);
  for (int y = 0; y < g_pictureHeight; ++y) {
    for (int x = 0; x < g_pictureWidth; ++x) {
      const COLORREF c = probe::PictureColour(x, y);
      g_picture[static_cast<size_t>(y) * g_pictureWidth + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
}

void PaintPicture(HDC dc) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = g_pictureWidth;
  info.bmiHeader.biHeight = -g_pictureHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, g_pictureWidth, g_pictureHeight, 0, 0, 0, g_pictureHeight, g_picture.data(), &info,
                    DIB_RGB_COLORS);
}

bool IsPicture(HWND hwnd) { return GetParent(hwnd) == nullptr; }
void PaintPictureAt(HDC dc) {
  POINT old;
  SetViewportOrgEx(dc, soak::kPicture.left, soak::kPicture.top, &old);
  PaintPicture(dc);
  SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Record(hwnd, msg, wp, lp);
  switch (msg) {
    case soak::kSoakHang:
      Sleep(static_cast<DWORD>(wp));
      return 0;
    case soak::kSoakMark:
      t_log->Write("mark " + std::to_string(NowUs()));
      return 0;
    case WM_PAINT:
      if (IsPicture(hwnd)) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_WINDOW));
        PaintPictureAt(dc);
        EndPaint(hwnd, &ps);
        return 0;
      }
      break;
    case WM_PRINTCLIENT:
      if (IsPicture(hwnd)) {
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_WINDOW));
        PaintPictureAt(reinterpret_cast<HDC>(wp));
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      if (IsPicture(hwnd)) return 1;  // painted whole in WM_PAINT
      break;
    case WM_SETFOCUS:
      // As programs with a text field do: the window activated again (a
      // box of another program closed above it) hands the focus on to its
      // field, where typing goes.
      if (IsPicture(hwnd) && t_log && t_log->edit) {
        SetFocus(t_log->edit);
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
      if (GetParent(hwnd) != nullptr) return 0;
      break;
    case WM_DESTROY:
      if (GetParent(hwnd) == nullptr) {
        t_log->Write("closed");
        PostQuitMessage(0);
      }
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Record(hwnd, msg, wp, lp);
  // Ctrl+A selects all, as in the edit controls of current Windows.
  if (msg == WM_KEYDOWN && wp == 'A' && (GetKeyState(VK_CONTROL) & 0x8000)) {
    CallWindowProcW(t_log->editProc, hwnd, EM_SETSEL, 0, -1);
    return 0;
  }
  return CallWindowProcW(t_log->editProc, hwnd, msg, wp, lp);
}

DWORD WINAPI WindowThread(void* arg) {
  const int number = static_cast<int>(reinterpret_cast<INT_PTR>(arg));
  WindowLog log;
  t_log = &log;
  const std::wstring path = g_dir + L"\\target-" + std::to_wstring(number) + L".log";
  log.file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log.file == INVALID_HANDLE_VALUE) return 1;

  EnterCriticalSection(&g_creating);
  const HINSTANCE inst = GetModuleHandleW(nullptr);
  RECT outer{0, 0, soak::kClientWidth, soak::kClientHeight};
  // A bordered popup: small windows side by side, none covering another.
  const DWORD style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
  AdjustWindowRect(&outer, style, FALSE);
  // Window 0, the soak's idle reference, lies behind the main window.
  POINT at{soak::kMainWindowPlace.left, soak::kMainWindowPlace.top};
  soak::CellOf(number, at);
  const std::wstring title = g_title + L" " + std::to_wstring(number);
  HWND top = CreateWindowExW(0, L"VorrelSoakTarget", title.c_str(), style, at.x, at.y, outer.right - outer.left,
                             outer.bottom - outer.top, nullptr, nullptr, inst, nullptr);
  log.names[top] = "top";
  std::map<std::string, HWND> byName{{"top", top}};
  for (const soak::ChildPlace& c : soak::kChildren) {
    const std::string name = c.name;
    const DWORD childStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | (name == "edit" ? WS_BORDER | ES_AUTOHSCROLL : 0);
    const bool isEdit = name == "edit";
    HWND child = CreateWindowExW(0, isEdit ? L"EDIT" : L"VorrelSoakChild", L"", childStyle, c.x, c.y, c.width,
                                 c.height, byName[c.parent], nullptr, inst, nullptr);
    if (isEdit) {
      log.editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
      log.edit = child;
    }
    byName[name] = child;
    log.names[child] = name;
  }
  ShowWindow(top, SW_SHOWNOACTIVATE);
  UpdateWindow(top);
  LeaveCriticalSection(&g_creating);
  log.Write("window " + std::to_string(reinterpret_cast<ULONG_PTR>(top)));
  log.Write("ready");

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  t_log = nullptr;
  CloseHandle(log.file);
  return 0;
}

std::wstring Arg(int argc, wchar_t** argv, const wchar_t* name, const wchar_t* fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::wcscmp(argv[i], name) == 0) return argv[i + 1];
  }
  return fallback;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  g_title = Arg(argc, argv, L"--title", L"Vorrel soak");
  g_dir = Arg(argc, argv, L"--dir", L".");
  const int first = _wtoi(Arg(argc, argv, L"--first", L"1").c_str());
  const int windows = _wtoi(Arg(argc, argv, L"--windows", L"1").c_str());
  QueryPerformanceFrequency(&g_frequency);
  InitializeCriticalSection(&g_creating);
  DrawPicture();

  WNDCLASSW wc{};
  wc.lpfnWndProc = TargetProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"VorrelSoakTarget";
  RegisterClassW(&wc);
  wc.lpszClassName = L"VorrelSoakChild";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterClassW(&wc);

  std::vector<HANDLE> threads;
  for (int i = 0; i < windows; ++i) {
    HANDLE t = CreateThread(nullptr, 0, WindowThread, reinterpret_cast<void*>(static_cast<INT_PTR>(first + i)), 0,
                            nullptr);
    if (t) threads.push_back(t);
  }
  // The process lives until the driver ends it; a closed window ends only
  // its own thread.
  for (;;) Sleep(INFINITE);
}
