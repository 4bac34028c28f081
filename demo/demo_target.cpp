// The demo target: a small window that shows what it receives, for `./x demo`.
// A text box takes typed text and lists the keys and combinations it
// received, three counters (buttons of the program's own, as they say when
// asked) count clicks, a picture can be found by a find-image line and counts
// its clicks; the wheel turns are counted, the longest pause between two
// inputs is measured (what a delay line does), and any key or character that
// reaches another part of the window than the text box is listed. Every
// change is written to the report file (UTF-8) so the demo can print what
// each window ended with.
//
//   demo-target.exe --title TITLE --index I --report FILE
//   demo-target.exe --write-template FILE.bmp   (the picture as a bitmap)
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 230;
constexpr int kPictureSize = 64;
constexpr int kBlock = 16;

// The picture: 4 x 4 solid blocks, so the screen shows it pixel for pixel.
COLORREF PictureColour(int x, int y) {
  static const COLORREF kColours[16] = {
      RGB(200, 30, 30),  RGB(250, 200, 0),  RGB(20, 120, 220), RGB(30, 30, 30),
      RGB(250, 250, 250), RGB(0, 160, 80),  RGB(140, 0, 160),  RGB(250, 120, 0),
      RGB(0, 200, 200),  RGB(90, 60, 20),   RGB(250, 0, 130),  RGB(120, 120, 120),
      RGB(10, 40, 120),  RGB(180, 220, 40), RGB(60, 0, 0),     RGB(255, 255, 0)};
  return kColours[(y / kBlock) * 4 + x / kBlock];
}

struct Counter {
  const wchar_t* caption;
  int x, y;
  int clicks = 0, doubles = 0, rightClicks = 0;
  bool inDouble = false;
  HWND hwnd = nullptr;
};

Counter g_counters[] = {{L"按钮A", 10, 50}, {L"按钮B", 140, 50}, {L"按钮C", 270, 50}};
int g_pictureClicks = 0;
int g_wheel = 0;
bool g_ctrl = false, g_alt = false, g_shift = false;
std::wstring g_keys;       // the keys the text box received, in order
std::wstring g_elsewhere;  // keys and characters that reached anything else
ULONGLONG g_lastInput = 0, g_longestPause = 0;
HWND g_edit = nullptr, g_keyLine = nullptr, g_picture = nullptr, g_main = nullptr;
WNDPROC g_editProc = nullptr;
std::wstring g_title = L"Vorrel 演示", g_reportPath;

std::string Utf8(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
  std::string s(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), s.data(), n, nullptr, nullptr);
  return s;
}

void WriteReport() {
  if (g_reportPath.empty()) return;
  wchar_t text[1024] = L"";
  GetWindowTextW(g_edit, text, 1024);
  std::wstring r = L"窗口 " + g_title + L"\n  文本框: " + text + L"\n  文本框收到的按键: " +
                  (g_keys.empty() ? std::wstring(L"（无）") : g_keys) + L"\n";
  for (const Counter& c : g_counters) {
    r += std::wstring(L"  ") + c.caption + L": 单击 " + std::to_wstring(c.clicks) + L"，双击 " +
         std::to_wstring(c.doubles) + L"，右键 " + std::to_wstring(c.rightClicks) + L"\n";
  }
  wchar_t pause[32];
  std::swprintf(pause, 32, L"%.1f", static_cast<double>(g_longestPause) / 1000.0);
  r += L"  图片: 单击 " + std::to_wstring(g_pictureClicks) + L"\n  滚轮: " + std::to_wstring(g_wheel) +
       L"\n  最长停顿: " + pause + L" 秒\n  别处收到的按键和字符: " +
       (g_elsewhere.empty() ? std::wstring(L"（无）") : g_elsewhere) + L"\n";
  const std::string bytes = Utf8(r);
  HANDLE f = CreateFileW(g_reportPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(f, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
  CloseHandle(f);
}

void Changed(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  WriteReport();
}

// Every input counts for the longest pause between two of them.
void Arrived() {
  const ULONGLONG now = GetTickCount64();
  if (g_lastInput != 0 && now - g_lastInput > g_longestPause) g_longestPause = now - g_lastInput;
  g_lastInput = now;
}

std::wstring KeyName(WPARAM vk);
void NoteElsewhere(const wchar_t* where, const std::wstring& what) {
  g_elsewhere += (g_elsewhere.empty() ? L"" : L"、") + std::wstring(where) + L"收到 " + what;
  WriteReport();
}

// Keys and characters that reach a part of the window other than the text
// box: none should (see the report's last line).
bool KeyElsewhere(const wchar_t* where, UINT msg, WPARAM wp) {
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
    Arrived();
    NoteElsewhere(where, L"按键 " + KeyName(wp));
    return true;
  }
  if (msg == WM_CHAR || msg == WM_SYSCHAR) {
    Arrived();
    // A control character (Ctrl+S makes 0x13) by its code: it shows as nothing.
    wchar_t code[16];
    std::swprintf(code, 16, L"0x%02X", static_cast<unsigned>(wp));
    NoteElsewhere(where, L"字符 " + (wp < 0x20 ? std::wstring(code) : std::wstring(1, static_cast<wchar_t>(wp))));
    return true;
  }
  return msg == WM_KEYUP || msg == WM_SYSKEYUP;
}

LRESULT CALLBACK CounterProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Counter* c = reinterpret_cast<Counter*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (c && KeyElsewhere(c->caption, msg, wp)) return 0;
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
      break;
    // A button, as a program's own buttons say when asked: typing does not
    // belong here.
    case WM_GETDLGCODE: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: Arrived(); return 0;
    // The release after a double click ends the double click, not a click.
    case WM_LBUTTONUP:
      Arrived();
      if (!std::exchange(c->inDouble, false)) ++c->clicks;
      Changed(hwnd);
      return 0;
    case WM_LBUTTONDBLCLK: Arrived(); ++c->doubles; c->inDouble = true; Changed(hwnd); return 0;
    case WM_RBUTTONUP: Arrived(); ++c->rightClicks; Changed(hwnd); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, (HBRUSH)(COLOR_BTNFACE + 1));
      FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
      const std::wstring text = std::wstring(c->caption) + L"\n单击 " + std::to_wstring(c->clicks) + L" 双击 " +
                                std::to_wstring(c->doubles);
      SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, text.c_str(), -1, &r, DT_CENTER);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK PictureProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (KeyElsewhere(L"图片", msg, wp)) return 0;
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;  // a picture, as a static control says
    case WM_LBUTTONDOWN: Arrived(); return 0;
    case WM_LBUTTONUP: Arrived(); ++g_pictureClicks; WriteReport(); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      for (int by = 0; by < kPictureSize; by += kBlock) {
        for (int bx = 0; bx < kPictureSize; bx += kBlock) {
          HBRUSH b = CreateSolidBrush(PictureColour(bx, by));
          RECT r{bx, by, bx + kBlock, by + kBlock};
          FillRect(dc, &r, b);
          DeleteObject(b);
        }
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

std::wstring KeyName(WPARAM vk) {
  if (vk == VK_CONTROL) return L"Ctrl";
  if (vk == VK_MENU) return L"Alt";
  if (vk == VK_SHIFT) return L"Shift";
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::wstring(1, (wchar_t)vk);
  if (vk >= VK_F1 && vk <= VK_F24) return L"F" + std::to_wstring(vk - VK_F1 + 1);
  if (vk == VK_RETURN) return L"回车";
  return L"键码" + std::to_wstring(vk);
}

// The keys the text box receives; the modifiers are tracked from the
// messages themselves, because the real keyboard is not involved.
void OnTextBoxKey(WPARAM vk, bool down) {
  if (vk == VK_CONTROL) { g_ctrl = down; return; }
  if (vk == VK_MENU) { g_alt = down; return; }
  if (vk == VK_SHIFT) { g_shift = down; return; }
  if (!down) return;
  // Plain letters and digits are typing: the text box shows them.
  const bool typing = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
  if (typing && !g_ctrl && !g_alt) return;
  std::wstring name = KeyName(vk);
  if (g_shift) name = L"Shift+" + name;
  if (g_alt) name = L"Alt+" + name;
  if (g_ctrl) name = L"Ctrl+" + name;
  g_keys += (g_keys.empty() ? L"" : L"、") + name;
  SetWindowTextW(g_keyLine, (L"文本框收到的按键: " + g_keys).c_str());
  Changed(g_main);
}

LRESULT CALLBACK TextBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: Arrived(); OnTextBoxKey(wp, true); break;
    case WM_KEYUP: case WM_SYSKEYUP: OnTextBoxKey(wp, false); break;
    case WM_CHAR: {
      Arrived();
      // A character made while Ctrl is held belongs to a shortcut (Ctrl+S
      // makes 0x13): the text box leaves it out, as it does anyway.
      const LRESULT result = CallWindowProcW(g_editProc, hwnd, msg, wp, lp);
      WriteReport();
      return result;
    }
  }
  return CallWindowProcW(g_editProc, hwnd, msg, wp, lp);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (KeyElsewhere(L"窗口本身", msg, wp)) return 0;
  switch (msg) {
    case WM_MOUSEWHEEL:
      Arrived();
      g_wheel += GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
      WriteReport();
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

bool WriteTemplate(const wchar_t* path) {
  const int rowBytes = (kPictureSize * 3 + 3) & ~3;
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof ih;
  ih.biWidth = kPictureSize;
  ih.biHeight = kPictureSize;  // bottom-up
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biSizeImage = rowBytes * kPictureSize;
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + ih.biSizeImage;
  std::string data(ih.biSizeImage, '\0');
  for (int y = 0; y < kPictureSize; ++y) {
    char* row = data.data() + (kPictureSize - 1 - y) * rowBytes;
    for (int x = 0; x < kPictureSize; ++x) {
      const COLORREF c = PictureColour(x, y);
      row[x * 3] = (char)GetBValue(c);
      row[x * 3 + 1] = (char)GetGValue(c);
      row[x * 3 + 2] = (char)GetRValue(c);
    }
  }
  FILE* f = _wfopen(path, L"wb");
  if (!f) return false;
  fwrite(&fh, sizeof fh, 1, f);
  fwrite(&ih, sizeof ih, 1, f);
  fwrite(data.data(), 1, data.size(), f);
  return fclose(f) == 0;
}

void RegisterClass(const wchar_t* name, WNDPROC proc, UINT style) {
  WNDCLASSW wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  RegisterClassW(&wc);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  int index = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::wstring option = argv[i];
    if (option == L"--write-template") return WriteTemplate(argv[i + 1]) ? 0 : 1;
    if (option == L"--title") g_title = argv[i + 1];
    if (option == L"--index") index = _wtoi(argv[i + 1]);
    if (option == L"--report") g_reportPath = argv[i + 1];
  }
  RegisterClass(L"VorrelDemoTarget", MainProc, 0);
  RegisterClass(L"VorrelDemoCounter", CounterProc, CS_DBLCLKS);
  RegisterClass(L"VorrelDemoPicture", PictureProc, 0);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
  RECT r{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRect(&r, style, FALSE);
  g_main = CreateWindowExW(0, L"VorrelDemoTarget", g_title.c_str(), style, 10 + index * 420, 40,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  g_edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", child | ES_AUTOHSCROLL, 10, 10, 380, 26, g_main,
                           nullptr, instance, nullptr);
  g_editProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(g_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TextBoxProc)));
  for (Counter& c : g_counters) {
    c.hwnd = CreateWindowExW(0, L"VorrelDemoCounter", c.caption, child, c.x, c.y, 120, 44, g_main, nullptr,
                             instance, &c);
  }
  g_keyLine = CreateWindowExW(0, L"STATIC", L"文本框收到的按键: （无）", child, 10, 105, 380, 20, g_main, nullptr,
                              instance, nullptr);
  g_picture = CreateWindowExW(0, L"VorrelDemoPicture", L"", child, 10, 140, kPictureSize, kPictureSize, g_main,
                              nullptr, instance, nullptr);
  CreateWindowExW(0, L"STATIC", L"← 找图用的图片", child, 84, 160, 200, 20, g_main, nullptr, instance, nullptr);
  WriteReport();

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
