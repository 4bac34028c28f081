// One find-image call end to end against the bare capture it cannot do
// without: a window of 1280 x 1024 client pixels showing a UI-like picture
// (a window of this process, run by a thread of its own), a 32 x 32
// template present near its bottom-right corner and one that is absent.
// Times, as medians of many calls: the bare capture (one BitBlt into a DIB
// section that is kept), our capture, reading and preparing the template
// (cold, and through the object's cache), the search, and the whole call
// of a bound automation object, cold (its first call) and warm.
#include <windows.h>

#include <cpuid.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "automation/automation_object.h"
#include "automation/image/bitmap_file.h"
#include "automation/clock.h"
#include "automation/image/find_image.h"
#include "automation/image/graphics_port.h"
#include "automation/image/pixel_search.h"
#include "automation/image/template_bitmap.h"
#include "automation/image/window_capture.h"
#include "base/file_io.h"
#include "base/wide_win32.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kRepeats = 61;

double NowUs() { return static_cast<double>(vorrel::SystemClock().Microseconds()); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double Least(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

template <class F>
double MedianUs(F&& step, int repeats = kRepeats) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const double start = NowUs();
    step();
    times.push_back(NowUs() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// --- The target window -----------------------------------------------------

HDC picture = nullptr;  // the window's picture, drawn once

// Something like a program's window: a tool bar, a list of text rows, a
// side panel with buttons and small coloured icons.
void DrawPicture() {
  const HDC screen = GetDC(nullptr);
  picture = CreateCompatibleDC(screen);
  SelectObject(picture, CreateCompatibleBitmap(screen, kWidth, kHeight));
  ReleaseDC(nullptr, screen);
  auto fill = [](int l, int t, int r, int b, COLORREF colour) {
    const RECT rect{l, t, r, b};
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(picture, &rect, brush);
    DeleteObject(brush);
  };
  fill(0, 0, kWidth, kHeight, RGB(240, 240, 240));
  fill(0, 0, kWidth, 40, RGB(225, 228, 232));
  SelectObject(picture, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(picture, TRANSPARENT);
  for (int i = 0; i < 12; ++i) {
    fill(8 + i * 36, 6, 36 + i * 36, 34, RGB(60 + i * 15, 120, 200 - i * 10));
  }
  for (int row = 0; row < 44; ++row) {
    const int y = 50 + row * 22;
    if (row % 2) fill(0, y, 1000, y + 22, RGB(248, 248, 250));
    wchar_t text[128];
    swprintf(text, 128, L"%04d  Item %d: status ready, value %d, owner worker-%02d, updated 12:%02d:%02d", row,
             row * 7, row * 131 % 997, row % 88, row % 60, row * 7 % 60);
    SetTextColor(picture, row % 5 == 0 ? RGB(180, 40, 40) : RGB(20, 20, 20));
    TextOutW(picture, 12, y + 4, text, static_cast<int>(wcslen(text)));
  }
  fill(1000, 40, kWidth, kHeight, RGB(230, 232, 236));
  for (int i = 0; i < 20; ++i) {
    const int y = 60 + i * 46;
    fill(1020, y, 1260, y + 34, RGB(250, 250, 250));
    fill(1024, y + 5, 1048, y + 29, RGB(i * 53 % 200 + 40, i * 97 % 200 + 30, i * 31 % 200 + 40));
    wchar_t text[32];
    swprintf(text, 32, L"Button %d", i + 1);
    SetTextColor(picture, RGB(30, 30, 30));
    TextOutW(picture, 1060, y + 10, text, static_cast<int>(wcslen(text)));
  }
}

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    BitBlt(dc, 0, 0, kWidth, kHeight, picture, 0, 0, SRCCOPY);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

struct Target {
  HWND hwnd = nullptr;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

DWORD WINAPI TargetThread(void* arg) {
  auto* target = static_cast<Target*>(arg);
  WNDCLASSW wc{};
  wc.lpfnWndProc = TargetProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VorrelFindImageBench";
  RegisterClassW(&wc);
  // A popup at the screen's corner: the whole client area shows, nothing
  // covers it.
  target->hwnd = CreateWindowExW(0, wc.lpszClassName, L"find-image bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                 kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  UpdateWindow(target->hwnd);
  SetEvent(target->ready);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

// --- What the figures are taken beside ------------------------------------

std::string ProcessorModel() {
  unsigned regs[12] = {};
  if (__get_cpuid_max(0x80000000, nullptr) < 0x80000004) return "?";
  for (unsigned i = 0; i < 3; ++i) __cpuid(0x80000002 + i, regs[i * 4], regs[i * 4 + 1], regs[i * 4 + 2], regs[i * 4 + 3]);
  char text[49] = {};
  std::memcpy(text, regs, 48);
  std::string model(text);
  while (!model.empty() && model.back() == ' ') model.pop_back();
  return model;
}

// The Unix host's load average: Wine shows its root as drive Z:.
std::string LoadAverage() {
  std::string text, error;
  if (!vorrel::ReadWholeFile("Z:\\proc\\loadavg", text, error)) return "?";
  return text.substr(0, text.find(' ', text.find(' ', text.find(' ') + 1) + 1));
}

// The bare capture: the window's pixels into a kept 24-bit DIB section, as
// the search's 3-byte pixels need; or into a 32-bit one, as the display
// holds them.
struct BareCapture {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP section = nullptr;
  ~BareCapture() {
    DeleteDC(memory);
    DeleteObject(section);
  }
  BareCapture(const BareCapture&) = delete;
  BareCapture& operator=(const BareCapture&) = delete;
  explicit BareCapture(int bits = 24) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    SelectObject(memory, section);
  }
  void Take(HDC dc) {
    BitBlt(memory, 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
    GdiFlush();
  }
};

std::string WriteTemplate(const char* name, const vorrel::Image& image) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::string path = vorrel::Narrow(folder) + name;
  std::string error;
  const std::vector<std::uint8_t> bytes = vorrel::WriteBitmap24(image);
  vorrel::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
  return path;
}

struct Case {
  const char* name;
  std::string path;
  bool expectFound;
};

}  // namespace

int wmain() {
  DrawPicture();
  Target target;
  CloseHandle(CreateThread(nullptr, 0, TargetThread, &target, 0, nullptr));
  WaitForSingleObject(target.ready, 10000);
  Sleep(300);
  const HWND window = target.hwnd;
  const auto handle = reinterpret_cast<vorrel::WindowHandle>(window);
  vorrel::GraphicsPort& graphics = vorrel::SystemGraphics();

  // The templates: 32 x 32 near the bottom-right corner (the last button's
  // icon and the panel above it), present as shown,
  // and the same with its colours turned over, absent.
  vorrel::Image frame;
  vorrel::SurfaceSlot slot;
  vorrel::Rect rect{0, 0, kWidth - 1, kHeight - 1};
  if (vorrel::CaptureWindow(graphics, handle, rect, 3, 0, frame, &slot) != vorrel::kCaptured ||
      frame.width != kWidth || frame.height != kHeight) {
    std::fprintf(stderr, "find-image: the window could not be captured whole\n");
    return 1;
  }
  vorrel::Image present = vorrel::MakeImage(32, 32);
  for (int row = 0; row < 32; ++row) std::memcpy(present.At(0, row), frame.At(1021, 930 + row), present.Stride());
  vorrel::Image absent = present;
  for (std::uint8_t& byte : absent.pixels) byte = static_cast<std::uint8_t>(255 - byte);
  const Case cases[] = {{"present", WriteTemplate("vorrel-bench-present.bmp", present), true},
                        {"absent", WriteTemplate("vorrel-bench-absent.bmp", absent), false}};

  std::printf("find-image, %s: a %dx%d window of this process, 32x32 templates, direction 0, similarity 0.95\n",
              sizeof(void*) == 8 ? "win64" : "win32", kWidth, kHeight);
  std::printf("processor: %s; load average: %s; wall clock; median and least of %d calls\n\n", ProcessorModel().c_str(),
              LoadAverage().c_str(), kRepeats);

  // A bound object per template, and what the figures below share.
  struct Subject {
    const Case* c;
    std::unique_ptr<vorrel::AutomationObject> object;
    vorrel::FindImageCall call{};
    int found = 0;
    int Find() {
      call = {};
      call.right = kWidth - 1;
      call.bottom = kHeight - 1;
      call.paths = c->path;
      call.colour = "000000";
      found = vorrel::FindImage(*object, vorrel::SystemGraphics(), call);
      return found;
    }
  };
  std::vector<Subject> subjects;
  for (const Case& c : cases) {
    Subject s{&c,
              std::make_unique<vorrel::AutomationObject>(vorrel::SystemWindowSystem(), vorrel::SystemClock(),
                                                         vorrel::SystemPluginLibrary()),
              {}, 0};
    s.object->silent = 1;
    if (s.object->BindWindow(reinterpret_cast<std::intptr_t>(window), 3, 2, 1) != 1) {
      std::fprintf(stderr, "find-image: binding failed\n");
      return 1;
    }
    subjects.push_back(std::move(s));
  }

  // Cold: the first call of a freshly bound object, nothing kept yet (the
  // file itself is in the system's file cache by now).
  std::vector<double> cold[2];
  for (int i = 0; i < 9; ++i) {
    for (std::size_t k = 0; k < subjects.size(); ++k) {
      subjects[k].object->findImageMemory.reset();
      const double start = NowUs();
      subjects[k].Find();
      cold[k].push_back(NowUs() - start);
    }
  }

  // Warm, and everything the call is compared with, taken in turns: the
  // machine's load changes from second to second, and each round's ratio
  // compares figures taken within milliseconds of each other.
  BareCapture bare, bare32(32);
  vorrel::ClientView view;
  std::vector<double> bareUs, bare32Us, bareDcUs, captureUs, describeUs, copyUs, copyNewUs, warm[2], ratio[2];
  std::vector<double> inPlaceUs, placeUs, aboveUs, copyInPlaceUs, ratio32[2];
  vorrel::SurfaceSlot inPlaceSlot;
  vorrel::PixelView inPlaceView;
  vorrel::CoverMemo memo;
  auto time = [](auto&& step) {
    const double start = NowUs();
    step();
    return NowUs() - start;
  };
  for (int round = 0; round < kRepeats; ++round) {
    const HDC dc = GetDC(window);
    bareUs.push_back(time([&] { bare.Take(dc); }));
    bare32Us.push_back(time([&] { bare32.Take(dc); }));
    ReleaseDC(window, dc);
    bareDcUs.push_back(time([&] {
      const HDC each = GetDC(window);
      bare.Take(each);
      ReleaseDC(window, each);
    }));
    captureUs.push_back(time([&] {
      vorrel::Rect r{0, 0, kWidth - 1, kHeight - 1};
      vorrel::CaptureWindow(graphics, handle, r, 3, 0, frame, &slot);
    }));
    describeUs.push_back(time([&] { graphics.DescribeClient(handle, view); }));
    inPlaceUs.push_back(time([&] {
      vorrel::Rect r{0, 0, kWidth - 1, kHeight - 1};
      vorrel::CaptureWindowInPlace(graphics, handle, r, inPlaceSlot, inPlaceView, &memo,
                                   vorrel::SystemClock().Milliseconds());
    }));
    vorrel::Rect place;
    bool looked = false;
    placeUs.push_back(time([&] { graphics.DescribePlace(handle, view, place, looked); }));
    aboveUs.push_back(time([&] { graphics.SomethingAbove(handle, place); }));
    copyInPlaceUs.push_back(time([&] {
      graphics.CaptureInPlace(vorrel::CaptureWay::kShown, handle, {0, 0, kWidth, kHeight}, inPlaceSlot, inPlaceView);
    }));
    copyUs.push_back(time([&] { graphics.CopyShown(handle, {0, 0, kWidth, kHeight}, frame, &slot); }));
    if (round % 8 == 0) {
      copyNewUs.push_back(time([&] {
        vorrel::Image image;
        graphics.CopyShown(handle, {0, 0, kWidth, kHeight}, image);
      }));
    }
    for (std::size_t k = 0; k < subjects.size(); ++k) {
      warm[k].push_back(time([&] { subjects[k].Find(); }));
      ratio[k].push_back(warm[k].back() / bareUs.back());
      ratio32[k].push_back(warm[k].back() / bare32Us.back());
    }
  }
  // What made the copy into new memory slow: the section, or the first
  // writes into its pages.
  std::vector<double> firstBlt;
  for (int i = 0; i < 9; ++i) {
    BareCapture made(32);
    const HDC each = GetDC(window);
    firstBlt.push_back(time([&] { made.Take(each); }));
    ReleaseDC(window, each);
  }
  std::vector<std::uint8_t> copy(frame.pixels.size());
  const double memcpyUs = MedianUs([&] { std::memcpy(copy.data(), frame.pixels.data(), copy.size()); });
  const double bareMedian = Median(bareUs);

  const double bareLeast = Least(bareUs);
  std::printf("| step | median us | x bare | least us | x bare |\n|---|---:|---:|---:|---:|\n");
  auto rows = [&](const std::string& what, const std::vector<double>& us) {
    std::printf("| %s | %.0f | %.2f | %.0f | %.2f |\n", what.c_str(), Median(us), Median(us) / bareMedian, Least(us),
                Least(us) / bareLeast);
  };
  auto row = [&](const std::string& what, double us) { rows(what, {us}); };
  rows("bare capture: BitBlt into a kept DIB section", bareUs);
  rows("bare capture with GetDC/ReleaseDC", bareDcUs);
  rows("bare capture into a 32-bit DIB section (ours copies so, then turns the pixels)", bare32Us);
  rows("our capture, memory kept (CaptureWindow)", captureUs);
  rows("- of which: is the window covered? (DescribeClient)", describeUs);
  rows("- of which: the copy (CopyShown)", copyUs);
  rows("- the copy into memory made anew (as every call did before)", copyNewUs);
  rows("our capture in place, as the call takes it (CaptureWindowInPlace, the windows above remembered)", inPlaceUs);
  rows("- of which: where is the window (DescribePlace)", placeUs);
  rows("- of which, once in 250 ms: what lies above it (SomethingAbove)", aboveUs);
  rows("- of which: the copy, left in the surface (CaptureInPlace)", copyInPlaceUs);
  row("memcpy of the frame", memcpyUs);
  row("- of a new copy: make a 32-bit DIB section and let it go", MedianUs([] { BareCapture made(32); }, 9));
  row("- of a new copy: the first BitBlt into it", Median(firstBlt));

  for (std::size_t k = 0; k < subjects.size(); ++k) {
    Subject& subject = subjects[k];
    const std::string name = subject.c->name;
    const std::string path = subject.c->path;
    if ((subject.found == 1) != subject.c->expectFound ||
        (subject.c->expectFound && (subject.call.foundX != 1021 || subject.call.foundY != 930))) {
      std::fprintf(stderr, "find-image: template %s: found %d at (%d, %d)\n", subject.c->name, subject.found,
                   subject.call.foundX, subject.call.foundY);
      return 1;
    }
    const double coldLoadUs = MedianUs([&] {
      std::vector<std::uint8_t> bytes;
      std::string error;
      vorrel::ReadWholeFile(path, bytes, error);
      const vorrel::Image image = vorrel::DecodeTemplate(bytes, {}, {kWidth, kHeight});
      const vorrel::PreparedTemplate prepared = vorrel::PrepareTemplate(image, "000000", 0.95f, 0);
      (void)prepared;
    });
    vorrel::TemplateCache cache;
    vorrel::FileStamp stamp;
    std::string error;
    vorrel::StampFile(path, stamp, error);
    const vorrel::TemplateKey key{path, vorrel::ColourTolerances("000000", 0.95f), true};
    cache.Store(key, stamp, std::make_shared<vorrel::LoadedTemplate>());
    const double warmLoadUs = MedianUs([&] {
      vorrel::FileStamp now;
      std::string e;
      vorrel::StampFile(path, now, e);
      (void)cache.Find(key, now, {kWidth, kHeight});
    });
    std::vector<std::uint8_t> bytes;
    vorrel::ReadWholeFile(path, bytes, error);
    const vorrel::Image image = vorrel::DecodeTemplate(bytes, {}, {kWidth, kHeight});
    const vorrel::PreparedTemplate prepared = vorrel::PrepareTemplate(image, "000000", 0.95f, 0);
    const vorrel::Tolerances tolerances = vorrel::ColourTolerances("000000", 0.95f);
    int x = -1, y = -1;
    const double searchUs = MedianUs([&] {
      if (prepared.pointForm) vorrel::PointSearch(frame, prepared.anchor, prepared.points, 0, x, y);
      else vorrel::PlainSearch(frame, image, tolerances, 0, x, y);
    });
    const double searchInPlaceUs = MedianUs([&] {
      if (prepared.pointForm) vorrel::PointSearch(inPlaceView, prepared.anchor, prepared.points, 0, x, y);
      else vorrel::PlainSearch(inPlaceView, image, tolerances, 0, x, y);
    });
    row("template " + name + ": read, decode, prepare (" + (prepared.pointForm ? "point" : "plain") + " form)",
        coldLoadUs);
    row("template " + name + ": look at the file, take the kept one", warmLoadUs);
    row("search, template " + name + ", 3-byte frame", searchUs);
    row("search, template " + name + ", in the 32-bit surface (as the call does)", searchInPlaceUs);
    rows("**whole call, template " + name + ", first call of a bound object**", cold[k]);
    rows("**whole call, template " + name + ", repeated**", warm[k]);
  }
  std::printf("\nwhole call, repeated, / bare capture: median of the %d rounds' ratios ", kRepeats);
  for (std::size_t k = 0; k < subjects.size(); ++k) {
    std::printf("%s%s %.2f", k ? ", " : "", subjects[k].c->name, Median(ratio[k]));
  }
  std::printf("; least / least ");
  for (std::size_t k = 0; k < subjects.size(); ++k) {
    std::printf("%s%s %.2f", k ? ", " : "", subjects[k].c->name, Least(warm[k]) / bareLeast);
  }
  std::printf(" (goal <= 1.2)\nagainst the 32-bit bare capture: medians ");
  for (std::size_t k = 0; k < subjects.size(); ++k) {
    std::printf("%s%s %.2f", k ? ", " : "", subjects[k].c->name, Median(warm[k]) / Median(bare32Us));
  }
  std::printf("; median of the rounds' ratios ");
  for (std::size_t k = 0; k < subjects.size(); ++k) {
    std::printf("%s%s %.2f", k ? ", " : "", subjects[k].c->name, Median(ratio32[k]));
  }
  std::printf("; least / least ");
  for (std::size_t k = 0; k < subjects.size(); ++k) {
    std::printf("%s%s %.2f", k ? ", " : "", subjects[k].c->name, Least(warm[k]) / Least(bare32Us));
  }
  std::printf(" (goal <= 1.5)\n");
  for (const Case& c : cases) DeleteFileW(vorrel::Widen(c.path).c_str());
  PostMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}
