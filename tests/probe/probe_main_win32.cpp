// The probe: a window program with a fixed tree of child windows that
// records every input-related message it receives, so tests can compare what
// arrived with what should have been sent.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "probe_protocol.h"

namespace {

HANDLE g_log = INVALID_HANDLE_VALUE;
std::map<HWND, std::string> g_names;
// The picture variant each picture window paints.
std::map<HWND, int> g_pictureVariants;
std::vector<HWND> g_edits;
// Each top-level window's mark (--mark).
std::map<HWND, HWND> g_marks;
// Whether each picture window shows its picture, the picture window of
// each top-level window, and the left button downs on each "plain" child.
std::map<HWND, bool> g_pictureShown;
std::map<HWND, HWND> g_pictureOf;
std::map<HWND, int> g_plainPresses;
int g_pictureAfterMs = -1;
int g_popupEvery = 0;
constexpr UINT_PTR kShowTimer = 1;
WNDPROC g_editProc = nullptr;
LARGE_INTEGER g_frequency;

std::string ToUtf8(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
  std::string s(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), s.data(), n, nullptr, nullptr);
  return s;
}

void WriteLine(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(g_log, text.data(), (DWORD)text.size(), &written, nullptr);
}

bool IsRecorded(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
         msg == WM_NCHITTEST || msg == WM_IME_CHAR || msg >= 0xC000;
}

long long NowMicroseconds();

void Record(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!IsRecorded(msg)) return;
  const long long us = NowMicroseconds();
  char buf[256];
  std::snprintf(buf, sizeof buf, "msg %lld %s %llu %X %llX %llX %c", us, g_names[hwnd].c_str(),
                (unsigned long long)(ULONG_PTR)hwnd, msg, (unsigned long long)wp,
                (unsigned long long)(ULONG_PTR)lp, InSendMessage() ? 'S' : 'P');
  WriteLine(buf);
}

long long NowMicroseconds() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return (long long)(now.QuadPart / g_frequency.QuadPart * 1000000 +
                     now.QuadPart % g_frequency.QuadPart * 1000000 / g_frequency.QuadPart);
}

void PaintMark(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  constexpr int kSide = probe::kMarkSize;
  static const std::vector<DWORD> bits = [] {
    std::vector<DWORD> b(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const COLORREF c = probe::MarkColour(x, y);
        b[y * kSide + x] = (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
      }
    return b;
  }();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kSide;
  info.bmiHeader.biHeight = -kSide;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, kSide, kSide, 0, 0, 0, kSide, bits.data(), &info, DIB_RGB_COLORS);
  EndPaint(hwnd, &ps);
}

// The mark of top-level window `top` shows, painted before this returns.
void ShowMark(HWND top) {
  const auto it = g_marks.find(top);
  if (it == g_marks.end()) return;
  const HWND mark = it->second;
  SetWindowPos(mark, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(mark);
  GdiFlush();
  char buf[128];
  std::snprintf(buf, sizeof buf, "shown %s %lld", g_names[mark].c_str(), NowMicroseconds());
  WriteLine(buf);
}

void PaintPicture(HWND hwnd) {
  const int variant = g_pictureVariants[hwnd];
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  if (!g_pictureShown[hwnd]) {
    HBRUSH face = CreateSolidBrush(probe::kPlainFace);
    FillRect(dc, &r, face);
    DeleteObject(face);
  } else {
    for (int y = 0; y < r.bottom; ++y) {
      for (int x = 0; x < r.right; ++x) SetPixelV(dc, x, y, probe::PictureColour(x, y, variant));
    }
  }
  EndPaint(hwnd, &ps);
}

// Paints the change at once, then logs it: the time is when it shows.
void ShowPicture(HWND picture, bool shown) {
  if (!picture || g_pictureShown[picture] == shown) return;
  g_pictureShown[picture] = shown;
  RedrawWindow(picture, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  char buf[160];
  std::snprintf(buf, sizeof buf, "picture %s %lld %s", shown ? "shown" : "hidden", NowMicroseconds(),
                g_names[picture].c_str());
  WriteLine(buf);
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Record(hwnd, msg, wp, lp);
  // A mark hides at its click, recorded first.
  if (msg == WM_LBUTTONDOWN && g_names[hwnd].rfind("mark", 0) == 0) ShowWindow(hwnd, SW_HIDE);
  switch (msg) {
    case probe::kDumpText:
      for (HWND edit : g_edits) {
        if (GetAncestor(edit, GA_ROOT) != hwnd) continue;
        wchar_t text[4096];
        GetWindowTextW(edit, text, 4096);
        WriteLine("text " + g_names[edit] + " " + ToUtf8(text));
      }
      return 0;
    case probe::kDumpKeys: {
      std::string line = "keys";
      for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU,
                      VK_RMENU}) {
        line += (GetKeyState(key) & 0x8000) ? " 1" : " 0";
      }
      WriteLine(line);
      return 0;
    }
    case probe::kHang:
      Sleep((DWORD)wp);
      return 0;
    case probe::kShowPicture: ShowPicture(g_pictureOf[hwnd], wp != 0); return 0;
    case WM_TIMER:
      if (wp == kShowTimer) {
        KillTimer(hwnd, kShowTimer);
        ShowPicture(g_pictureOf[hwnd], true);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      if (g_popupEvery > 0 && g_names[hwnd].rfind("plain", 0) == 0) {
        const HWND top = GetAncestor(hwnd, GA_ROOT);
        if (++g_plainPresses[hwnd] % g_popupEvery == 0) ShowPicture(g_pictureOf[top], true);
      } else if (g_popupEvery > 0 && g_names[hwnd].rfind("picture", 0) == 0) {
        ShowPicture(hwnd, false);
      }
      break;
    case probe::kShowMark: ShowMark(hwnd); return 0;
    case probe::kQuit:
      ExitProcess(0);
    case WM_PAINT:
      if (g_names[hwnd].rfind("picture", 0) == 0) {
        PaintPicture(hwnd);
        return 0;
      }
      if (g_names[hwnd].rfind("mark", 0) == 0) {
        PaintMark(hwnd);
        return 0;
      }
      break;
    case WM_DESTROY:
      if (GetParent(hwnd) == nullptr) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

int g_slowKeyMs = 0;  // the edit sleeps this long on each key-down

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Record(hwnd, msg, wp, lp);
  // A busy program: its thread comes back to its queue late after each key.
  if (msg == WM_KEYDOWN && g_slowKeyMs > 0) Sleep(static_cast<DWORD>(g_slowKeyMs));
  // Ctrl+A selects all, as in the edit controls of current Windows (Wine's
  // plain edit control lacks it): asked of the thread's key state, as
  // programs do.
  if (msg == WM_KEYDOWN && wp == 'A' && (GetKeyState(VK_CONTROL) & 0x8000)) {
    CallWindowProcW(g_editProc, hwnd, EM_SETSEL, 0, -1);
    return 0;
  }
  return CallWindowProcW(g_editProc, hwnd, msg, wp, lp);
}

std::wstring Arg(int argc, wchar_t** argv, const wchar_t* name, const wchar_t* fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::wcscmp(argv[i], name) == 0) return argv[i + 1];
  }
  return fallback;
}

void LogWindow(HWND hwnd, const std::string& name) {
  g_names[hwnd] = name;
  RECT r;
  GetClientRect(hwnd, &r);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  char buf[256];
  std::snprintf(buf, sizeof buf, "window %s %llu %ld %ld %ld %ld", name.c_str(),
                (unsigned long long)(ULONG_PTR)hwnd, origin.x, origin.y, r.right, r.bottom);
  WriteLine(buf);
}

// The top-level windows' client size from --client, or 0 x 0 for the usual
// framed windows; with --grid they lie side by side; with --mark each has
// a mark.
SIZE g_client{0, 0};
bool g_grid = false;
bool g_withMarks = false;

void CreateProbeWindow(HINSTANCE inst, const std::wstring& title, const std::string& suffix, int index,
                       int pictureVariant) {
  const bool sized = g_client.cx > 0 && g_client.cy > 0;
  RECT outer{0, 0, sized ? g_client.cx : probe::kTopClientWidth, sized ? g_client.cy : probe::kTopClientHeight};
  // Borderless when sized: a frame around a screen-sized client area would
  // be cut to the largest size the system lets a framed window have.
  const DWORD style = sized ? WS_POPUP | WS_CLIPCHILDREN : WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  AdjustWindowRect(&outer, style, FALSE);
  int x = sized ? 0 : probe::kTopScreenX + (index % 8) * 20;
  int y = sized ? 0 : probe::kTopScreenY + (index % 8) * 20;
  if (sized && g_grid) {
    const int columns = std::max(1, static_cast<int>(GetSystemMetrics(SM_CXSCREEN) / (g_client.cx + probe::kGridGap)));
    x = (index % columns) * (g_client.cx + probe::kGridGap);
    y = (index / columns) * (g_client.cy + probe::kGridGap);
  }
  HWND top = CreateWindowExW(0, L"VorrelProbe", title.c_str(), style, x, y, outer.right - outer.left,
                             outer.bottom - outer.top, nullptr, nullptr, inst, nullptr);
  std::map<std::string, HWND> byName{{"top", top}};
  std::vector<std::pair<HWND, std::string>> created{{top, "top" + suffix}};
  for (const probe::ChildPlace& c : probe::kChildren) {
    const std::string name = c.name;
    DWORD childStyle = WS_CHILD | WS_CLIPSIBLINGS;
    if (name != "hidden") childStyle |= WS_VISIBLE;
    if (name == "disabled") childStyle |= WS_DISABLED;
    const bool isEdit = name == "edit";
    if (isEdit) childStyle |= WS_BORDER | ES_AUTOHSCROLL;
    HWND child = CreateWindowExW(0, isEdit ? L"EDIT" : L"VorrelProbeChild", L"", childStyle, c.x, c.y,
                                 c.width, c.height, byName[c.parent], nullptr, inst, nullptr);
    if (isEdit) {
      g_editProc = (WNDPROC)SetWindowLongPtrW(child, GWLP_WNDPROC, (LONG_PTR)EditProc);
      g_edits.push_back(child);
    }
    byName[name] = child;
    // Named before the first paint: Wine paints children inside UpdateWindow.
    g_names[child] = name + suffix;
    g_pictureVariants[child] = pictureVariant;
    if (name == "picture") {
      g_pictureOf[top] = child;
      g_pictureShown[child] = g_pictureAfterMs < 0 && g_popupEvery == 0;
    }
    created.push_back({child, name + suffix});
  }
  if (g_withMarks) {
    HWND mark = CreateWindowExW(0, L"VorrelProbeChild", L"", WS_CHILD | WS_CLIPSIBLINGS, probe::kMarkX, probe::kMarkY,
                                probe::kMarkSize, probe::kMarkSize, top, nullptr, inst, nullptr);
    g_names[mark] = "mark" + suffix;
    g_marks[top] = mark;
    created.push_back({mark, "mark" + suffix});
  }
  ShowWindow(top, SW_SHOWNOACTIVATE);
  UpdateWindow(top);
  for (const auto& [hwnd, name] : created) LogWindow(hwnd, name);
  if (g_pictureAfterMs >= 0) SetTimer(top, kShowTimer, static_cast<UINT>(g_pictureAfterMs), nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const std::wstring title = Arg(argc, argv, L"--title", L"Vorrel Probe");
  const std::wstring logPath = Arg(argc, argv, L"--log", L"probe.log");
  const int windows = _wtoi(Arg(argc, argv, L"--windows", L"1").c_str());
  g_slowKeyMs = _wtoi(Arg(argc, argv, L"--slow-keys", L"0").c_str());
  g_pictureAfterMs = _wtoi(Arg(argc, argv, L"--picture-after", L"-1").c_str());
  g_popupEvery = _wtoi(Arg(argc, argv, L"--popup-every", L"0").c_str());
  const std::wstring client = Arg(argc, argv, L"--client", L"");
  if (swscanf(client.c_str(), L"%ldx%ld", &g_client.cx, &g_client.cy) != 2) g_client = {0, 0};
  bool variedPictures = false;
  for (int i = 1; i < argc; ++i) {
    const std::wstring flag = argv[i];
    variedPictures = variedPictures || flag == L"--varied-pictures";
    g_grid = g_grid || flag == L"--grid";
    g_withMarks = g_withMarks || flag == L"--mark";
  }
  QueryPerformanceFrequency(&g_frequency);
  g_log = CreateFileW(logPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (g_log == INVALID_HANDLE_VALUE) return 1;

  WNDCLASSW wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  // Real double clicks arrive as the double-click message a replayed
  // double click sends.
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = L"VorrelProbe";
  RegisterClassW(&wc);
  wc.lpszClassName = L"VorrelProbeChild";
  wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  RegisterClassW(&wc);

  for (int i = 0; i < (windows < 1 ? 1 : windows); ++i) {
    const bool many = windows > 1;
    const std::wstring t = many ? title + L" " + std::to_wstring(i + 1) : title;
    CreateProbeWindow(inst, t, many ? "#" + std::to_string(i + 1) : "", i, variedPictures ? i : 0);
  }
  WriteLine("ready");

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
