// The capture overlay "单击右键结束": a frozen picture of the primary screen in
// a borderless window that covers it, over which the user drags a frame; the
// pixels inside the frame become a template. Everything is in screen pixels
// (the program is per-monitor DPI aware), so a template cut at any scale
// holds the pixels a run's capture of the window holds at that scale.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/image/colour_pattern.h"
#include "automation/image/image.h"
#include "ui/editors/capture_selection.h"
#include "ui/kit/dpi_win32.h"
#include "ui/kit/owned_win32.h"
#include "ui/kit/window_win32.h"

namespace vorrel {

class CaptureOverlay : public Window {
 public:
  // The result of a completed drag: the picture, or nullopt when the drag
  // took no pixel. A right click or Escape closes without a result.
  using ResultSink = std::function<void(std::optional<Image>)>;

  // For picking: a click on the frozen screen, its point (screen pixels)
  // and the colour the frozen screen has there.
  using PointSink = std::function<void(Point screen, Rgb colour)>;
  // A frame dragged while picking: the screen pixels inside it (right and
  // bottom exclusive) and the top-level window under its first corner (null
  // for none).
  using AreaSink = std::function<void(Rect screen, HWND under)>;

  CaptureOverlay() = default;
  ~CaptureOverlay() override;

  // Hides `hidden` (the editor that asked, so it is not in the picture; may
  // be null), lets the screen repaint without it, then freezes the screen
  // and shows the overlay over it. `hidden` comes back when the overlay
  // closes, whichever way.
  bool Open(ResultSink onResult, HWND hidden = nullptr);
  // The same freeze for a find-colour pattern: every click is a point,
  // marked on the picture, and every drag the area to search, whose frame
  // stays; it stays open until a right click or Escape.
  bool OpenForPicking(PointSink onPoint, AreaSink onArea, HWND hidden = nullptr);
  bool Picking() const { return picking_; }
  // The points clicked while picking, in screen pixels.
  const std::vector<Point>& Marks() const { return marks_; }
  bool IsOpen() const { return Handle() != nullptr; }
  // The screen is frozen and the overlay shown: drags count from now on.
  bool Ready() const { return ready_; }
  void Close();
  HWND Edge(int index) const { return edges_[index]; }
  const Image& Frozen() const { return frozen_; }
  // Bytes held for the frozen screen: two full-screen copies while open,
  // none once closed.
  size_t HeldBytes() const { return frozen_.pixels.capacity() + frozenFile_.capacity(); }
  // Where the hint ("拖动…", right click or Escape to cancel) is drawn, in
  // screen pixels; it moves to the other end of the screen when the
  // pointer comes onto it.
  RECT HintPlace() const { return hintPlace_; }
  std::wstring HintText() const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  bool OpenFrozen(HWND hidden);
  void OnPickRelease(POINT at, const CaptureSelection::ReleaseResult& released);
  void PaintMarks(HDC dc);
  void MoveEdgesTo(const std::array<Place, 4>& places);
  void OnCreate();
  void OnDestroyed() override;
  void Freeze();
  void OnPaint();
  void PaintHint(HDC dc);
  void PlaceHint(bool atBottom);
  void OnMouseMove(POINT at);
  void OnPress(POINT at);
  void OnTick();
  void OnRelease(POINT at);
  void ShowEdges(bool shown);
  void MoveEdgesWhereTheyBelong();

  ResultSink onResult_;
  PointSink onPoint_;
  AreaSink onArea_;
  bool picking_ = false;
  std::vector<Point> marks_;
  std::optional<Rect> areaFrame_;  // the frame of the area dragged while picking
  Image frozen_;
  std::vector<std::uint8_t> frozenFile_;  // the same as a bitmap file, to paint from
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  CaptureSelection selection_;
  std::array<HWND, 4> edges_{};
  OwnedTimer timer_;
  OwnedTimer freezeTimer_;
  HWND hidden_ = nullptr;
  bool ready_ = false;
  FontCache fonts_;
  RECT hintPlace_{};
  bool hintAtBottom_ = false;
};

}  // namespace vorrel
