// The capture overlay lets go of its frozen screen whenever it closes.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ui/editors/capture_overlay_win32.h"

namespace vorrel {
namespace {

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

TEST(CaptureOverlay, FreesTheFrozenScreenWhenItCloses) {
  CaptureOverlay overlay;
  const size_t screen = static_cast<size_t>(GetSystemMetrics(SM_CXSCREEN)) * GetSystemMetrics(SM_CYSCREEN) * 3;
  std::optional<Image> result;
  int results = 0;
  const auto sink = [&](std::optional<Image> picture) {
    result = std::move(picture);
    ++results;
  };
  // Each way of closing: Escape, a right click, a finished drag.
  const auto escape = [&] { SendMessageW(overlay.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); };
  const auto rightClick = [&] { SendMessageW(overlay.Handle(), WM_RBUTTONUP, 0, MAKELPARAM(10, 10)); };
  const auto drag = [&] {
    SetCursorPos(20, 20);
    SendMessageW(overlay.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SetCursorPos(60, 50);
    for (int i = 0; i < 40; ++i) {
      Pump();
      Sleep(5);
    }
    SendMessageW(overlay.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(60, 50));
  };
  for (const auto& close : {std::function<void()>(escape), std::function<void()>(rightClick),
                            std::function<void()>(drag)}) {
    ASSERT_TRUE(overlay.Open(sink));
    // The screen is frozen on the overlay's first timer tick.
    for (int i = 0; i < 400 && overlay.HeldBytes() < 2 * screen; ++i) {
      Pump();
      Sleep(5);
    }
    EXPECT_GE(overlay.HeldBytes(), 2 * screen);  // the picture and its bitmap file
    close();
    Pump();
    EXPECT_FALSE(overlay.IsOpen());
    EXPECT_EQ(overlay.HeldBytes(), 0u);
  }
  // The drag's picture was cut before the screen went.
  ASSERT_EQ(results, 1);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->Empty());
}

}  // namespace
}  // namespace vorrel
