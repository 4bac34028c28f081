// The system's graphics for the image search: GDI for window pixels, the
// Windows Imaging Component for image files.
#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "automation/image/graphics_port.h"
#include "automation/image/pixel_rows.h"
#include "base/trace_win32.h"

namespace vorrel {
namespace {

#ifndef PW_RENDERFULLCONTENT
#define PW_RENDERFULLCONTENT 0x00000002
#endif

HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }

// The virtual screen: every display's rectangle together. Asking for it
// looks at the display configuration each time (under Wine a round trip to
// its server, about 100 us on a loaded machine, a tenth of a whole capture),
// and it changes only when a display is added, removed or resized. So one
// look serves every capture of the next second; after such a change, the
// captures of that second may still take a window that now reaches off the
// screen as shown instead of having the system draw it.
RECT VirtualScreen() {
  static std::mutex lock;
  static ULONGLONG seen = 0;
  static RECT screen{};
  const ULONGLONG now = GetTickCount64();
  const std::lock_guard<std::mutex> hold(lock);
  if (seen == 0 || now - seen >= 1000) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    screen = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    seen = now;
  }
  return screen;
}

bool Overlaps(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != FALSE;
}

// Whether `above` is shown over part of `area` (screen coordinates). One
// look at its style for both visible and minimised: for another process's
// window under Wine each look is a round trip to its server. (WS_VISIBLE
// of the window itself is enough: its parent is the caller's window's or
// an ancestor's, visible when that window is.)
bool ShownOver(HWND above, const RECT& area) {
  const LONG_PTR style = GetWindowLongPtrW(above, GWL_STYLE);
  RECT r;
  return (style & WS_VISIBLE) != 0 && (style & WS_MINIMIZE) == 0 && GetWindowRect(above, &r) && Overlaps(r, area);
}

// The top-level windows above `root`, from one list of them all in z-order
// (EnumWindows asks for it once, where walking GW_HWNDPREV asks for each
// window in turn). `reached`: root was in the list.
struct TopLevelSearch {
  HWND root;
  const RECT* area;
  bool above = false;
  bool reached = false;
};

BOOL CALLBACK LookAtTopLevel(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<TopLevelSearch*>(param);
  if (hwnd == search->root) {
    search->reached = true;
    return FALSE;
  }
  if (ShownOver(hwnd, *search->area)) {
    search->above = true;
    return FALSE;
  }
  return TRUE;
}

// EnumWindows' callback of ListTopLevel: one window, its style asked once
// and its rectangle only where it is shown.
BOOL CALLBACK ListOne(HWND hwnd, LPARAM param) {
  auto& windows = *reinterpret_cast<std::vector<TopLevelWindow>*>(param);
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  TopLevelWindow w;
  w.window = reinterpret_cast<WindowHandle>(hwnd);
  RECT r;
  w.shown = (style & WS_VISIBLE) != 0 && (style & WS_MINIMIZE) == 0 && GetWindowRect(hwnd, &r);
  if (w.shown) w.rect = {r.left, r.top, r.right, r.bottom};
  try {
    windows.push_back(w);
  } catch (const std::bad_alloc&) {
    return FALSE;  // no list, and no exception through the system's code
  }
  return TRUE;
}

bool SiblingsAbove(HWND level, const RECT& area) {
  for (HWND above = GetWindow(level, GW_HWNDPREV); above != nullptr; above = GetWindow(above, GW_HWNDPREV))
    if (ShownOver(above, area)) return true;
  return false;
}

// Whether anything shown lies above `window` within `area` (screen
// coordinates): its own earlier siblings, then those of each ancestor, up to
// the top-level windows above its root.
bool AnythingShownAbove(HWND window, const RECT& area) {
  const HWND desktop = GetDesktopWindow();
  for (HWND level = window; level != nullptr && level != desktop; level = GetParent(level)) {
    if (GetWindowLongPtrW(level, GWL_STYLE) & WS_CHILD) {
      if (SiblingsAbove(level, area)) return true;
      continue;
    }
    TopLevelSearch search{level, &area};
    EnumWindows(LookAtTopLevel, reinterpret_cast<LPARAM>(&search));
    if (search.above) return true;
    // A window the list does not hold: walked as a child level is.
    return !search.reached && SiblingsAbove(level, area);
  }
  return false;
}

// A 32-bit top-down DIB section selected into a memory DC. Displays are
// 32 bits a pixel, so copying a window here is a plain copy for the system
// (into a 24-bit section it converts each pixel, and slowly: under Wine that
// alone took as long as the rest of a find-image call); taking the pixels
// out turns them into the Image's 3 bytes in the same pass that copies
// them, with no flip. Kept by a caller that captures again and again (an
// automation object), it is made once for each size.
class PixelBuffer final : public CaptureSurface {
 public:
  PixelBuffer(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Compatible with the screen, so it serves every window's DC.
    // A failure here is the capture's "无法截取", whose cause only the
    // trace tells (most often no memory or GDI objects left).
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) VORREL_TRACE_FAILED("CreateCompatibleDC");
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    if (dc_ && !bitmap_) VORREL_TRACE_FAILED("CreateDIBSection");
    if (dc_ && bitmap_ && !(old_ = SelectObject(dc_, bitmap_))) VORREL_TRACE_FAILED("SelectObject(DIB section)");
  }
  ~PixelBuffer() override {
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  bool Ok() const { return old_ != nullptr && bits_ != nullptr; }
  bool HasSize(int width, int height) const { return width_ == width && height_ == height; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::size_t Bytes() const override { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4; }
  HDC Dc() const { return dc_; }

  // `area` (coordinates within the buffer) as it lies in the buffer, once
  // the system has finished drawing into it.
  PixelView View(const Rect& area) const {
    GdiFlush();
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(width_) * 4;
    return {bits_ + area.top * stride + static_cast<std::ptrdiff_t>(area.left) * 4, area.right - area.left,
            area.bottom - area.top, stride, 4};
  }

  // Every pixel set to `value`, so that what the system leaves undrawn
  // is known (and no earlier capture's pixels show through it).
  void Fill(std::uint32_t value) {
    GdiFlush();
    std::fill_n(reinterpret_cast<std::uint32_t*>(bits_), static_cast<std::size_t>(width_) * height_, value);
  }

  // Whether any pixel differs from `value`.
  bool AnyPixelOtherThan(std::uint32_t value) const {
    GdiFlush();
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(bits_);
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    return std::find_if(pixels, pixels + count, [value](std::uint32_t p) { return p != value; }) != pixels + count;
  }

  // Turns `area` (coordinates within the buffer) into `image`, in the
  // memory `image` already holds when its size is the same.
  void CutInto(const Rect& area, Image& image) const {
    GdiFlush();
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    ImageFromBgrx(bits_ + area.top * stride + static_cast<std::size_t>(area.left) * 4, stride,
                  area.right - area.left, area.bottom - area.top, image);
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint8_t* bits_ = nullptr;
};

// A buffer of the given size: the one the caller keeps in `slot` when it
// has that size, else a new one, kept there when there is a slot.
class BufferFor {
 public:
  BufferFor(SurfaceSlot* slot, int width, int height) {
    if (slot) {
      auto* kept = dynamic_cast<PixelBuffer*>(slot->get());
      if (kept && kept->HasSize(width, height) && kept->Ok()) {
        buffer_ = kept;
        return;
      }
      slot->reset();  // the old one goes before the new one takes its memory
      auto made = std::make_unique<PixelBuffer>(width, height);
      buffer_ = made.get();
      *slot = std::move(made);
    } else {
      own_ = std::make_unique<PixelBuffer>(width, height);
      buffer_ = own_.get();
    }
  }
  PixelBuffer& operator*() const { return *buffer_; }
  PixelBuffer* operator->() const { return buffer_; }

 private:
  std::unique_ptr<PixelBuffer> own_;
  PixelBuffer* buffer_ = nullptr;
};

// The DC of the window this thread copied from last, kept for its next
// copy: asking for the DC of another process's window and giving it back
// are seven round trips to Wine's server, most of what the copy of a small
// window costs. Given back on this thread, as the system wants, when the
// thread copies from another window, when a copy through it fails, and
// when the thread ends (ReleaseThreadCaptureResources). Plain values with
// no destructor, as the clock's timer (clock_win32.cpp).
struct KeptWindowDc {
  HWND window = nullptr;
  HDC dc = nullptr;
};
thread_local KeptWindowDc keptDc;

// Whether the kept DC is still the window's: the system takes the DC of a
// window of this process back when the window is destroyed, and may hand
// it to another caller after that. A question the system answers without
// a round trip to Wine's server.
bool KeptDcServes() {
  if (!keptDc.dc) return false;
  const HWND owner = WindowFromDC(keptDc.dc);
  return owner == (keptDc.window ? keptDc.window : GetDesktopWindow());
}

void LetGoOfKeptDc() {
  if (KeptDcServes()) ReleaseDC(keptDc.window, keptDc.dc);
  keptDc = {};
}

HDC KeptDcOf(HWND window) {
  if (keptDc.dc && keptDc.window == window && KeptDcServes()) return keptDc.dc;
  LetGoOfKeptDc();
  keptDc = {window, GetDC(window)};
  return keptDc.dc;
}

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// COM for the calling thread (a worker may never have started it).
class ComScope {
 public:
  ComScope() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~ComScope() {
    if (started_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool started_;
};

class SystemGraphicsPort final : public GraphicsPort {
 public:
  bool DescribeClient(WindowHandle window, ClientView& view) override {
    Rect onScreen;
    bool lookedAbove = false;
    if (!DescribePlace(window, view, onScreen, lookedAbove)) return false;
    if (!view.covered) view.covered = SomethingAbove(window, onScreen);
    return true;
  }

  // Few questions, each a round trip to Wine's server for another
  // process's window: of a top-level window its style tells whether it is
  // shown and minimised, and it has no ancestors to clip it.
  bool DescribePlace(WindowHandle window, ClientView& view, Rect& place, bool& lookedAbove) override {
    lookedAbove = false;
    const HWND hwnd = ToHwnd(window);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    RECT client;
    if (!GetClientRect(hwnd, &client)) return false;  // not a window
    view = {};
    view.topLevel = (style & WS_CHILD) == 0;
    view.minimised = view.topLevel ? (style & WS_MINIMIZE) != 0 : IsIconic(GetAncestor(hwnd, GA_ROOT)) != FALSE;
    view.width = client.right;
    view.height = client.bottom;
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const RECT onScreen{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    const RECT screen = VirtualScreen();
    RECT shown;
    IntersectRect(&shown, &onScreen, &screen);
    if (!view.topLevel) ClipToAncestors(hwnd, shown);
    const bool visible = view.topLevel ? (style & WS_VISIBLE) != 0 : IsWindowVisible(hwnd) != FALSE;
    view.covered = !visible || !EqualRect(&shown, &onScreen);
    place = {onScreen.left, onScreen.top, onScreen.right, onScreen.bottom};
    return true;
  }

  bool SomethingAbove(WindowHandle window, const Rect& place) override {
    const RECT area{place.left, place.top, place.right, place.bottom};
    return AnythingShownAbove(ToHwnd(window), area);
  }

  bool ListTopLevel(std::vector<TopLevelWindow>& windows) override {
    return EnumWindows(ListOne, reinterpret_cast<LPARAM>(&windows)) != FALSE;
  }

  bool CopyShown(WindowHandle window, const Rect& area, Image& image, SurfaceSlot* surface) override {
    HWND source;
    POINT from;
    if (!ShownSource(window, area, source, from)) return false;
    const BufferFor buffer(surface, area.right - area.left, area.bottom - area.top);
    if (!Copy(source, from, *buffer)) return false;
    buffer->CutInto(Whole(*buffer), image);
    return true;
  }

  bool CopyScreen(WindowHandle window, const Rect& area, Image& image, SurfaceSlot* surface) override {
    POINT from{area.left, area.top};
    if (!ClientToScreen(ToHwnd(window), &from)) return false;
    const BufferFor buffer(surface, area.right - area.left, area.bottom - area.top);
    if (!Copy(nullptr, from, *buffer)) return false;
    buffer->CutInto(Whole(*buffer), image);
    return true;
  }

  bool Render(WindowHandle window, const Rect& area, Image& image, SurfaceSlot* surface) override {
    RECT client;
    if (!ClientFits(window, area, client)) return false;
    const BufferFor buffer(surface, client.right, client.bottom);
    if (!Draw(window, *buffer)) return false;
    buffer->CutInto(area, image);
    return true;
  }

  bool CaptureInPlace(CaptureWay way, WindowHandle window, const Rect& area, SurfaceSlot& surface,
                      PixelView& view) override {
    view = {};
    if (way == CaptureWay::kRender) {
      RECT client;
      if (!ClientFits(window, area, client)) return false;
      const BufferFor buffer(&surface, client.right, client.bottom);
      if (!Draw(window, *buffer)) return false;
      view = buffer->View(area);
      return true;
    }
    HWND source = nullptr;
    POINT from{area.left, area.top};
    if (way == CaptureWay::kShown ? !ShownSource(window, area, source, from)
                                  : !ClientToScreen(ToHwnd(window), &from))
      return false;
    const BufferFor buffer(&surface, area.right - area.left, area.bottom - area.top);
    if (!Copy(source, from, *buffer)) return false;
    view = buffer->View(Whole(*buffer));
    return true;
  }

  std::optional<Image> Decode(std::span<const std::uint8_t> bytes, ImageSize largest) override {
    return DecodeImage(bytes, largest);
  }

 private:
  // The part of a child window that its ancestors' client areas let show.
  static void ClipToAncestors(HWND hwnd, RECT& shown) {
    for (HWND level = hwnd; GetWindowLongPtrW(level, GWL_STYLE) & WS_CHILD;) {
      level = GetParent(level);
      if (!level) break;
      RECT client;
      if (!GetClientRect(level, &client)) break;
      MapWindowPoints(level, nullptr, reinterpret_cast<POINT*>(&client), 2);
      IntersectRect(&shown, &shown, &client);
    }
  }

  // Where CopyShown reads `area` of `window`: the client DC of its
  // top-level window (`source`; null, the screen, for window 0) at `from`.
  static bool ShownSource(WindowHandle window, const Rect& area, HWND& source, POINT& from) {
    const HWND hwnd = ToHwnd(window);
    from = {area.left, area.top};
    // No window: the screen itself (the capture overlay freezes it). A
    // top-level window is its own (asking for the ancestor is a round trip
    // to Wine's server, its style is not for a window of this process),
    // and so is one whose own DC this thread keeps: it was top-level when
    // the DC was got, and should it have become a child since, the copy
    // through that DC reads it or fails and lets the DC go.
    const bool kept = keptDc.dc && keptDc.window == hwnd && KeptDcServes();
    const bool child = hwnd && !kept && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) != 0;
    source = child ? GetAncestor(hwnd, GA_ROOT) : hwnd;
    if (hwnd && !source) return false;
    if (source != hwnd) {
      SetLastError(0);
      if (!MapWindowPoints(hwnd, source, &from, 1) && GetLastError() != 0) return false;
    }
    return true;
  }

  static Rect Whole(const PixelBuffer& buffer) { return {0, 0, buffer.Width(), buffer.Height()}; }

  // The buffer filled from the client DC of `source` (the screen when
  // null), starting at `from` in that DC.
  static bool Copy(HWND source, POINT from, const PixelBuffer& buffer) {
    if (!buffer.Ok()) return false;
    // A kept DC that no longer serves (its window went, the system took it
    // back) is asked for anew once.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const HDC dc = KeptDcOf(source);
      if (dc && BitBlt(buffer.Dc(), 0, 0, buffer.Width(), buffer.Height(), dc, from.x, from.y, SRCCOPY)) return true;
      LetGoOfKeptDc();
    }
    return false;
  }

  static bool ClientFits(WindowHandle window, const Rect& area, RECT& client) {
    return GetClientRect(ToHwnd(window), &client) && area.right <= client.right && area.bottom <= client.bottom;
  }

  // The system draws the window's client area into the buffer, covered
  // parts too. Its answer alone does not tell whether it drew: under Wine,
  // a window of another process is asked to draw into a device context
  // that is not its own and draws nothing, and a window that paints only
  // for WM_PAINT leaves its picture out, while PrintWindow says it
  // succeeded. A buffer left as filled is a failure, so that the caller
  // takes what is shown instead of searching a blank.
  static bool Draw(WindowHandle window, PixelBuffer& buffer) {
    // Not a colour a window draws in by chance: GDI writes 0 to the
    // fourth byte.
    constexpr std::uint32_t kUndrawn = 0xFE01FE02;
    if (!buffer.Ok()) return false;
    buffer.Fill(kUndrawn);
    return PrintWindow(ToHwnd(window), buffer.Dc(), PW_CLIENTONLY | PW_RENDERFULLCONTENT) &&
           buffer.AnyPixelOtherThan(kUndrawn);
  }

  static std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, ImageSize largest) {
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return std::nullopt;
    const ComScope com;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> converted;
    // Without the factory no file but a 24-bit BMP is ever found; a file
    // the decoder refuses is the file's fault, and is not traced.
    const HRESULT made = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()));
    if (FAILED(made)) VORREL_TRACE_FAILED("CoCreateInstance(WICImagingFactory)", static_cast<DWORD>(made));
    if (FAILED(made) || FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()))) ||
        FAILED(
            factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
        FAILED(decoder->GetFrame(0, frame.Out())) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, frame.Get(), converted.Out()))) {
      return std::nullopt;
    }
    UINT width = 0, height = 0;
    // Same bound as for bitmap files: nothing a screen could show is larger.
    if (FAILED(converted->GetSize(&width, &height)) || width < 1 || height < 1 ||
        static_cast<std::uint64_t>(width) * height > (std::uint64_t{1} << 28) ||
        width > static_cast<UINT>(largest.width) || height > static_cast<UINT>(largest.height)) {
      return std::nullopt;
    }
    Image image = MakeImage(static_cast<int>(width), static_cast<int>(height));
    if (FAILED(converted->CopyPixels(nullptr, static_cast<UINT>(image.Stride()), static_cast<UINT>(image.pixels.size()),
                                     image.pixels.data()))) {
      return std::nullopt;
    }
    return image;
  }
};

}  // namespace

void ReleaseThreadCaptureResources() { LetGoOfKeptDc(); }

GraphicsPort& SystemGraphics() {
  static SystemGraphicsPort graphics;
  return graphics;
}

}  // namespace vorrel
