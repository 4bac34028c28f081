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
#include "soak_held_log.h"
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

// What one window's thread keeps: its log, the names of its windows and
// what its strip shows.
struct WindowLog {
  HANDLE file = INVALID_HANDLE_VALUE;
  soak::HeldLog lines{[this](const char* data, size_t size) -> size_t {
    DWORD written = 0;
    return WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) ? written : 0;
  }};
  std::map<HWND, std::string> names;
  WNDPROC editProc = nullptr;
  HWND edit = nullptr;
  HWND top = nullptr;
  int number = 0;
  // The strip (soak_protocol.h): the pass's colour mark, the late picture.
  int passes = 0;
  POINT mark{soak::kMarkPlaces.left, soak::kMarkPlaces.top};
  bool markNear = false;
  bool lateShown = false;

  // What the disk refused is tried again with the next line, or by a timer.
  void Write(const std::string& line) { Held(!lines.Write(line)); }
  void Flush() { Held(!lines.Flush()); }
  void Held(bool held) {
    if (held && top) SetTimer(top, kFlushTimer, 200, nullptr);
  }
  static constexpr UINT_PTR kFlushTimer = 2;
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

bool IsTop(HWND hwnd) { return GetParent(hwnd) == nullptr; }

void PaintPictureAt(HDC dc) {
  POINT old;
  SetViewportOrgEx(dc, soak::kPicture.left, soak::kPicture.top, &old);
  PaintPicture(dc);
  SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

// The strip below the edit: the decoys, the pass's colour mark and, while
// it shows, the late picture, on the window's background.
constexpr RECT kStrip{0, soak::kMarkSearch.top, soak::kClientWidth, soak::kClientHeight};

void PaintStrip(HDC dc) {
  FillRect(dc, &kStrip, GetSysColorBrush(COLOR_WINDOW));
  const auto mark = [&](int x, int y, COLORREF right, COLORREF below) {
    SetPixelV(dc, x, y, soak::kMarkFirst);
    if (right != CLR_INVALID) SetPixelV(dc, x + 1, y, right);
    if (below != CLR_INVALID) SetPixelV(dc, x, y + 1, below);
  };
  for (const soak::Decoy& d : soak::kDecoys) mark(d.x, d.y, d.right, d.below);
  mark(t_log->mark.x, t_log->mark.y, t_log->markNear ? soak::kMarkRightNear : soak::kMarkRight, soak::kMarkBelow);
  if (!t_log->lateShown) return;
  for (int y = 0; y < soak::kLatePicture.bottom - soak::kLatePicture.top; ++y) {
    for (int x = 0; x < soak::kLatePicture.right - soak::kLatePicture.left; ++x) {
      SetPixelV(dc, soak::kLatePicture.left + x, soak::kLatePicture.top + y, soak::LatePictureColour(x, y));
    }
  }
}

void PaintTop(HDC dc, const RECT& area) {
  FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
  PaintPictureAt(dc);
  PaintStrip(dc);
}

// Paints what changed in the strip before the line about it is written, so
// a capture that follows the line sees it.
void RepaintStrip() {
  InvalidateRect(t_log->top, &kStrip, FALSE);
  UpdateWindow(t_log->top);
  GdiFlush();
}

// The same (window, pass) always gives the same choice, and windows differ.
unsigned Mix(unsigned a, unsigned b) {
  unsigned h = a * 0x9E3779B1u + b;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

constexpr UINT_PTR kLateTimer = 1;

void ShowLate(bool show) {
  t_log->lateShown = show;
  RepaintStrip();
  t_log->Write(std::string(show ? "late shown " : "late hidden ") + std::to_string(NowUs()));
}

// A pass's first key moves the colour mark; its arming key takes the late
// picture away and decides whether and when it shows in this pass.
void OnPassKey(WPARAM key) {
  if (key == VK_F1) {
    const unsigned h = Mix(static_cast<unsigned>(t_log->number) + 1000, static_cast<unsigned>(++t_log->passes));
    const RECT& places = soak::kMarkPlaces;
    t_log->mark = {places.left + static_cast<int>(h % static_cast<unsigned>(places.right - places.left)),
                   places.top + static_cast<int>(h / 97 % static_cast<unsigned>(places.bottom - places.top))};
    t_log->markNear = (h >> 20) & 1;
    RepaintStrip();
    t_log->Write("colour " + std::to_string(t_log->mark.x) + " " + std::to_string(t_log->mark.y) +
                 (t_log->markNear ? " near" : " exact"));
  } else if (key == VK_F6) {
    KillTimer(t_log->top, kLateTimer);
    if (t_log->lateShown) ShowLate(false);
    const unsigned h = Mix(static_cast<unsigned>(t_log->number), static_cast<unsigned>(t_log->passes));
    if (h % 4 == 0) {
      t_log->Write("late none");
      return;
    }
    // From at once to 1.5 s later; the script waits 4 s.
    unsigned ms = (h >> 2) % 1500;
    if (ms < 150) ms = 0;
    t_log->Write("late in " + std::to_string(ms));
    if (ms == 0) {
      ShowLate(true);
    } else {
      SetTimer(t_log->top, kLateTimer, ms, nullptr);
    }
  }
}

bool InLatePicture(LPARAM lp) {
  const POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  return PtInRect(&soak::kLatePicture, at) != 0;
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
    case WM_KEYDOWN: OnPassKey(wp); break;
    case WM_LBUTTONDOWN:
      if (IsTop(hwnd) && t_log->lateShown && InLatePicture(lp)) ShowLate(false);
      break;
    case WM_TIMER:
      if (wp == kLateTimer) {
        KillTimer(hwnd, kLateTimer);
        ShowLate(true);
      } else if (wp == WindowLog::kFlushTimer) {
        KillTimer(hwnd, WindowLog::kFlushTimer);
        t_log->Flush();
      }
      return 0;
    case WM_PAINT:
      if (IsTop(hwnd)) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        PaintTop(dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
      }
      break;
    case WM_PRINTCLIENT:
      if (IsTop(hwnd)) {
        RECT r;
        GetClientRect(hwnd, &r);
        PaintTop(reinterpret_cast<HDC>(wp), r);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      if (IsTop(hwnd)) return 1;  // painted whole in WM_PAINT
      break;
    case WM_SETFOCUS:
      // As programs with a text field do: the window activated again (a
      // box of another program closed above it) hands the focus on to its
      // field, where typing goes.
      if (IsTop(hwnd) && t_log && t_log->edit) {
        SetFocus(t_log->edit);
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
      if (!IsTop(hwnd)) return 0;
      break;
    case WM_DESTROY:
      if (IsTop(hwnd)) {
        t_log->Write("closed");
        PostQuitMessage(0);
      }
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Record(hwnd, msg, wp, lp);
  if (msg == WM_KEYDOWN) OnPassKey(wp);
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
  log.top = top;
  log.number = number;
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
