#include "ui/main_window/locate_frames_win32.h"

#include "targets/window_locating.h"
#include "ui/kit/window_win32.h"

namespace vorrel {
namespace {

constexpr wchar_t kFrameClass[] = L"VorrelLocateFrame";
constexpr UINT_PTR kStepTimer = 1;
constexpr COLORREF kFrameColour = RGB(255, 0, 0);

}  // namespace

class LocateFrames::Frame : public Window {
 public:
  Frame(LocateFrames& owner, bool drivesSteps) : owner_(owner), drivesSteps_(drivesSteps) {}

  bool Create(const WindowBox& box, int thickness) {
    // The class paints the whole window in the frame's colour; made once,
    // for the life of the process.
    static const HBRUSH colour = CreateSolidBrush(kFrameColour);
    if (!RegisterWindowClass(kFrameClass, nullptr, colour)) return false;
    // Layered and transparent: clicks pass through to whatever lies below,
    // also in other programs. Topmost without activation: over the window
    // it frames, whatever covers that, and the front stays where it was.
    const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT;
    const RECT place{box.left, box.top, box.left + box.width, box.top + box.height};
    if (!CreateTopLevel(kFrameClass, L"", WS_POPUP, exStyle, place, nullptr)) return false;
    SetLayeredWindowAttributes(Handle(), 0, 255, LWA_ALPHA);
    // Only the border: the window shows through the middle.
    HRGN outer = CreateRectRgn(0, 0, box.width, box.height);
    HRGN inner = CreateRectRgn(thickness, thickness, box.width - thickness, box.height - thickness);
    CombineRgn(outer, outer, inner, RGN_DIFF);
    DeleteObject(inner);
    SetWindowRgn(Handle(), outer, FALSE);  // the window owns the region now
    return true;
  }

  void Show(bool shown) {
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_NCHITTEST:
        return HTTRANSPARENT;
      case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
      case WM_TIMER:
        if (drivesSteps_ && wParam == kStepTimer) owner_.Step();
        return 0;
      default:
        return Window::HandleMessage(msg, wParam, lParam);
    }
  }

 private:
  LocateFrames& owner_;
  bool drivesSteps_;
};

LocateFrames::LocateFrames() = default;
LocateFrames::~LocateFrames() { Clear(); }

void LocateFrames::Flash(const std::vector<WindowBox>& boxes, int thickness) {
  Clear();
  for (const WindowBox& box : boxes) {
    auto frame = std::make_unique<Frame>(*this, frames_.empty());
    if (!frame->Create(box, thickness)) continue;
    frames_.push_back(std::move(frame));
  }
  if (frames_.empty()) return;
  step_ = 0;
  for (const auto& frame : frames_) frame->Show(true);
  SetTimer(frames_.front()->Handle(), kStepTimer, kLocateShownMs, nullptr);
}

void LocateFrames::Step() {
  ++step_;
  const bool done = step_ >= 2 * kLocateFlashes - 1;
  const bool shown = !done && step_ % 2 == 0;
  for (const auto& frame : frames_) frame->Show(shown);
  // Done, the frames stay hidden until the next flash: this runs inside
  // the first frame's own message.
  if (done) {
    KillTimer(frames_.front()->Handle(), kStepTimer);
  } else {
    SetTimer(frames_.front()->Handle(), kStepTimer, shown ? kLocateShownMs : kLocateAwayMs, nullptr);
  }
}

void LocateFrames::Clear() {
  if (!frames_.empty()) KillTimer(frames_.front()->Handle(), kStepTimer);
  frames_.clear();
}

bool LocateFrames::Flashing() const { return !frames_.empty() && step_ < 2 * kLocateFlashes - 1; }

std::vector<HWND> LocateFrames::Windows() const {
  std::vector<HWND> windows;
  for (const auto& frame : frames_) windows.push_back(frame->Handle());
  return windows;
}

}  // namespace vorrel
