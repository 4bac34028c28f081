#include "ui/crosshair_win32.h"

#include "ui/crosshair.h"

namespace vorrel {

HCURSOR MakeCrosshairCursor() {
  const CrosshairMasks masks = MakeCrosshairMasks();
  return CreateCursor(GetModuleHandleW(nullptr), kCrosshairHotSpotX, kCrosshairHotSpotY, kCrosshairSize,
                      kCrosshairSize, masks.andMask.data(), masks.xorMask.data());
}

}  // namespace vorrel
