// The sizes of the picker's crosshair: src/app/crosshair.cur holds it drawn
// at 100, 125, 150 and 200 % (tools/make-icons.py), and the picker shows the
// largest that fits its box. The layout scales the box with the DPI, so the
// box gives the size of its scale: a smaller picture scaled up by the
// system looks blocky.
#pragma once

#include <array>

namespace vorrel {

inline constexpr std::array<int, 4> kCrosshairSizes = {32, 40, 48, 64};

// The largest crosshair size that fits a box of `width` x `height` pixels;
// the smallest when none does.
int CrosshairSizeFor(int width, int height);

}  // namespace vorrel
