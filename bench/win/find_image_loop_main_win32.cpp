// Many workers in a find-image time-out loop, each against a window of its
// own, the template absent: how much processor time does the process take,
// and how much the Wine server (each system call of a capture may be a
// round trip to it)? Beside it, in the same run, the same threads at the
// same pace doing only the bare capture (GetDC, BitBlt into a kept 32-bit
// DIB section, ReleaseDC).
//
//   find-image-loop.exe [SECONDS [WINDOWS [WIDTH HEIGHT]]]   (defaults 10, 88, 120, 100)
//
// The windows are popups of this process in a grid on the screen, none
// covering another, drawn like a small program window; one thread owns
// them all. Each worker is a bound automation object whose find-image call
// has a time-out as long as the measurement: it captures and searches every
// 50-80 ms, as a script's find-image line with a time-out does.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "automation/automation_object.h"
#include "automation/clock.h"
#include "automation/image/bitmap_file.h"
#include "automation/image/find_image.h"
#include "automation/image/graphics_port.h"
#include "base/file_io.h"
#include "base/wide_win32.h"
#include "process_cpu.h"

namespace {

int g_width = 120;
int g_height = 100;
HDC g_picture = nullptr;

using vorrel::bench::LoadAverage;
using vorrel::bench::ProcessCpuSeconds;
using vorrel::bench::WineServerCpuSeconds;

double NowSeconds() { return static_cast<double>(vorrel::SystemClock().Microseconds()) / 1e6; }

void DrawPicture() {
  const HDC screen = GetDC(nullptr);
  g_picture = CreateCompatibleDC(screen);
  SelectObject(g_picture, CreateCompatibleBitmap(screen, g_width, g_height));
  ReleaseDC(nullptr, screen);
  auto fill = [](int l, int t, int r, int b, COLORREF colour) {
    const RECT rect{l, t, r, b};
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(g_picture, &rect, brush);
    DeleteObject(brush);
  };
  fill(0, 0, g_width, g_height, RGB(240, 240, 240));
  fill(0, 0, g_width, 16, RGB(225, 228, 232));
  for (int i = 0; i < 6; ++i) fill(4 + i * 18, 3, 16 + i * 18, 13, RGB(60 + i * 25, 120, 200 - i * 20));
  SelectObject(g_picture, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(g_picture, TRANSPARENT);
  for (int row = 0; 20 + row * 16 < g_height; ++row) {
    wchar_t text[32];
    swprintf(text, 32, L"%02d item ready %d", row, row * 37 % 100);
    TextOutW(g_picture, 4, 20 + row * 16, text, static_cast<int>(wcslen(text)));
  }
}

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    BitBlt(dc, 0, 0, g_width, g_height, g_picture, 0, 0, SRCCOPY);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

struct Windows {
  int count = 0;
  std::vector<HWND> hwnds;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

DWORD WINAPI WindowThread(void* arg) {
  auto* windows = static_cast<Windows*>(arg);
  WNDCLASSW wc{};
  wc.lpfnWndProc = TargetProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VorrelFindImageLoopBench";
  RegisterClassW(&wc);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int columns = std::max(1, screenWidth / (g_width + 4));
  for (int i = 0; i < windows->count; ++i) {
    const int x = (i % columns) * (g_width + 4), y = (i / columns) * (g_height + 4);
    windows->hwnds.push_back(CreateWindowExW(0, wc.lpszClassName, L"find-image loop", WS_POPUP | WS_VISIBLE, x, y,
                                             g_width, g_height, nullptr, nullptr, wc.hInstance, nullptr));
    UpdateWindow(windows->hwnds.back());
  }
  SetEvent(windows->ready);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

struct Worker {
  HWND window = nullptr;
  std::string path;
  double seconds = 0;
  bool bare = false;  // only the bare capture, at the same pace
  std::atomic<int> calls{0};
  int found = 0;
  HANDLE thread = nullptr;
};

// Counts the copies of the find-image calls and times the port's calls
// (wall time), passing everything on to the system's port. One for all
// workers, as the system's port is: what it lists of the windows above
// serves them all.
class CountingGraphics final : public vorrel::GraphicsPort {
 public:
  CountingGraphics() : system_(vorrel::SystemGraphics()) {}
  std::atomic<int> copies{0};
  std::atomic<long long> describeNs{0}, copyNs{0};

  bool DescribeClient(vorrel::WindowHandle window, vorrel::ClientView& view) override {
    const Timed timed(describeNs);
    return system_.DescribeClient(window, view);
  }
  bool DescribePlace(vorrel::WindowHandle window, vorrel::ClientView& view, vorrel::Rect& onScreen,
                     bool& lookedAbove) override {
    const Timed timed(describeNs);
    return system_.DescribePlace(window, view, onScreen, lookedAbove);
  }
  bool SomethingAbove(vorrel::WindowHandle window, const vorrel::Rect& onScreen) override {
    const Timed timed(describeNs);
    return system_.SomethingAbove(window, onScreen);
  }
  bool ListTopLevel(std::vector<vorrel::TopLevelWindow>& windows) override {
    const Timed timed(describeNs);
    return system_.ListTopLevel(windows);
  }
  bool CopyShown(vorrel::WindowHandle w, const vorrel::Rect& a, vorrel::Image& i, vorrel::SurfaceSlot* s) override {
    return system_.CopyShown(w, a, i, s);
  }
  bool CopyScreen(vorrel::WindowHandle w, const vorrel::Rect& a, vorrel::Image& i, vorrel::SurfaceSlot* s) override {
    return system_.CopyScreen(w, a, i, s);
  }
  bool Render(vorrel::WindowHandle w, const vorrel::Rect& a, vorrel::Image& i, vorrel::SurfaceSlot* s) override {
    return system_.Render(w, a, i, s);
  }
  bool CaptureInPlace(vorrel::CaptureWay way, vorrel::WindowHandle w, const vorrel::Rect& a, vorrel::SurfaceSlot& s,
                      vorrel::PixelView& v) override {
    ++copies;
    const Timed timed(copyNs);
    return system_.CaptureInPlace(way, w, a, s, v);
  }
  std::optional<vorrel::Image> Decode(std::span<const std::uint8_t> bytes, vorrel::ImageSize largest) override {
    return system_.Decode(bytes, largest);
  }

 private:
  class Timed {
   public:
    explicit Timed(std::atomic<long long>& total) : total_(total), start_(NowSeconds()) {}
    ~Timed() { total_ += static_cast<long long>(1e9 * (NowSeconds() - start_)); }

   private:
    std::atomic<long long>& total_;
    double start_;
  };
  vorrel::GraphicsPort& system_;
};

CountingGraphics* g_graphics = nullptr;

DWORD WINAPI WorkerThread(void* arg) {
  auto* worker = static_cast<Worker*>(arg);
  const auto hwnd = reinterpret_cast<std::intptr_t>(worker->window);
  if (worker->bare) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = g_width;
    info.bmiHeader.biHeight = -g_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC memory = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    const HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(memory, section);
    const double end = NowSeconds() + worker->seconds;
    srand(static_cast<unsigned>(hwnd));
    while (NowSeconds() < end) {
      const HDC dc = GetDC(worker->window);
      BitBlt(memory, 0, 0, g_width, g_height, dc, 0, 0, SRCCOPY);
      GdiFlush();
      ReleaseDC(worker->window, dc);
      ++worker->calls;
      Sleep(50 + rand() % 31);
    }
    DeleteDC(memory);
    DeleteObject(section);
    return 0;
  }
  vorrel::AutomationObject object(vorrel::SystemWindowSystem(), vorrel::SystemClock(), vorrel::SystemPluginLibrary());
  object.silent = 1;
  if (object.BindWindow(hwnd, 3, 2, 1) != 1) return 1;
  vorrel::FindImageCall call;
  call.right = g_width - 1;
  call.bottom = g_height - 1;
  call.paths = worker->path;
  call.colour = "000000";
  call.timeoutMs = static_cast<int>(worker->seconds * 1000);
  worker->found = vorrel::FindImage(object, *g_graphics, call);
  return 0;
}

struct Result {
  double wall = 0, cpu = 0, server = -1;
  int calls = 0, found = 0;
  double describeUs = 0, captureUs = 0;
};

Result RunWorkers(const std::vector<HWND>& windows, const std::string& path, double seconds, bool bare) {
  std::vector<std::unique_ptr<Worker>> workers;
  for (HWND window : windows) {
    auto worker = std::make_unique<Worker>();
    worker->window = window;
    worker->path = path;
    worker->seconds = seconds;
    worker->bare = bare;
    workers.push_back(std::move(worker));
  }
  CountingGraphics graphics;
  g_graphics = &graphics;
  const double cpu0 = ProcessCpuSeconds(), server0 = WineServerCpuSeconds(), wall0 = NowSeconds();
  for (auto& w : workers) w->thread = CreateThread(nullptr, 0, WorkerThread, w.get(), 0, nullptr);
  for (auto& w : workers) {
    WaitForSingleObject(w->thread, INFINITE);
    CloseHandle(w->thread);
  }
  Result r;
  r.wall = NowSeconds() - wall0;
  r.cpu = ProcessCpuSeconds() - cpu0;
  const double server1 = WineServerCpuSeconds();
  r.server = server0 >= 0 && server1 >= 0 ? server1 - server0 : -1;
  for (auto& w : workers) {
    r.calls += w->calls;
    r.found += w->found;
  }
  if (!bare) {
    r.calls = graphics.copies;
    r.describeUs = graphics.describeNs / 1e3;
    r.captureUs = graphics.copyNs / 1e3;
  }
  return r;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const double seconds = argc > 1 ? _wtof(argv[1]) : 10;
  const int count = argc > 2 ? _wtoi(argv[2]) : 88;
  if (argc > 4) {
    g_width = _wtoi(argv[3]);
    g_height = _wtoi(argv[4]);
  }
  DrawPicture();
  Windows windows;
  windows.count = count;
  CloseHandle(CreateThread(nullptr, 0, WindowThread, &windows, 0, nullptr));
  WaitForSingleObject(windows.ready, 30000);
  Sleep(500);

  // A 32 x 32 piece of the window's tool bar and text with its colours
  // turned over: a template like the windows' own pictures, absent.
  vorrel::Image absent = vorrel::MakeImage(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const COLORREF colour = GetPixel(g_picture, std::min(x, g_width - 1), std::min(y, g_height - 1));
      std::uint8_t* p = absent.At(x, y);
      p[0] = static_cast<std::uint8_t>(255 - GetBValue(colour));
      p[1] = static_cast<std::uint8_t>(255 - GetGValue(colour));
      p[2] = static_cast<std::uint8_t>(255 - GetRValue(colour));
    }
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::string path = vorrel::Narrow(folder) + "vorrel-bench-loop-absent.bmp";
  std::string error;
  const std::vector<std::uint8_t> bytes = vorrel::WriteBitmap24(absent);
  vorrel::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);

  std::printf("find-image loop, %s: %d windows of %dx%d client pixels, one worker thread each, a call every 50-80 ms, "
              "template absent, %.0f s a phase; load average %s\n",
              sizeof(void*) == 8 ? "win64" : "win32", count, g_width, g_height, seconds, LoadAverage().c_str());
  std::printf("| phase | captures | per second | process CPU / wall | Wine server CPU / wall "
              "| process CPU per capture, us |\n"
              "|---|---:|---:|---:|---:|---:|\n");
  auto row = [&](const char* what, const Result& r) {
    std::printf("| %s | %d | %.0f | %.1f %% | %s | %.0f |\n", what, r.calls, r.calls / r.wall, 100 * r.cpu / r.wall,
                r.server < 0 ? "?" : (std::to_string(static_cast<int>(100 * r.server / r.wall + 0.5)) + " %").c_str(),
                r.calls ? 1e6 * r.cpu / r.calls : 0.0);
  };
  const Result bare = RunWorkers(windows.hwnds, path, seconds, true);
  row("bare capture (GetDC, BitBlt into a kept 32-bit DIB section, ReleaseDC)", bare);
  const Result loop = RunWorkers(windows.hwnds, path, seconds, false);
  row("find-image time-out loop", loop);
  std::printf(
      "\nfind-image loop, wall time per capture in the port's calls: where the window is and whether it "
      "is covered (DescribePlace, ListTopLevel, SomethingAbove) %.0f us, the copy (CaptureInPlace) %.0f us\n",
      loop.calls ? loop.describeUs / loop.calls : 0.0, loop.calls ? loop.captureUs / loop.calls : 0.0);
  std::printf("find-image loop: process CPU %.1f %% of one core (goal < 25 %%), %.2fx the bare capture loop's; "
              "found %d (expected 0)\n",
              100 * loop.cpu / loop.wall, bare.cpu > 0 ? (loop.cpu / loop.wall) / (bare.cpu / bare.wall) : 0.0,
              loop.found);
  DeleteFileW(vorrel::Widen(path).c_str());
  for (HWND hwnd : windows.hwnds) PostMessageW(hwnd, WM_CLOSE, 0, 0);
  return loop.found == 0 ? 0 : 1;
}
