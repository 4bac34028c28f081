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
#include <vector>

#include "automation/image.h"
#include "ui/capture_selection.h"
#include "ui/owned.h"
#include "ui/window.h"

namespace vorrel {

class CaptureOverlay : public Window {
 public:
  // The result of a completed drag: the picture, or nullopt when the drag
  // took no pixel. A right click or Escape closes without a result.
  using ResultSink = std::function<void(std::optional<Image>)>;

  CaptureOverlay() = default;
  ~CaptureOverlay() override;

  // Freezes the screen and shows the overlay over it.
  bool Open(ResultSink onResult);
  bool IsOpen() const { return Handle() != nullptr; }
  void Close();
  HWND Edge(int index) const { return edges_[index]; }
  const Image& Frozen() const { return frozen_; }
  // Bytes held for the frozen screen: two full-screen copies while open,
  // none once closed.
  size_t HeldBytes() const { return frozen_.pixels.capacity() + frozenFile_.capacity(); }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnCreate();
  void OnPaint();
  void OnPress(POINT at);
  void OnTick();
  void OnRelease(POINT at);
  void ShowEdges(bool shown);
  void MoveEdgesWhereTheyBelong();

  ResultSink onResult_;
  Image frozen_;
  std::vector<std::uint8_t> frozenFile_;  // the same as a bitmap file, to paint from
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  CaptureSelection selection_;
  std::array<HWND, 4> edges_{};
  OwnedTimer timer_;
};

}  // namespace vorrel
