#include "automation/image/top_level_list_win32.h"

namespace vorrel {
namespace {

bool Overlaps(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != FALSE;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

bool IsShown(LONG_PTR style) { return (style & WS_VISIBLE) != 0 && (style & WS_MINIMIZE) == 0; }

}  // namespace

bool ShownOver(HWND window, const RECT& area) {
  RECT r;
  return IsShown(GetWindowLongPtrW(window, GWL_STYLE)) && GetWindowRect(window, &r) && Overlaps(r, area);
}

bool SharedTopLevelList::Above(HWND root, const RECT& area, int maxAgeMs, int& ageMs, bool& listed) {
  const std::lock_guard<std::mutex> hold(mutex_);
  std::uint64_t now = GetTickCount64();
  if (!taken_ || now < takenAt_ || now - takenAt_ > static_cast<std::uint64_t>(maxAgeMs < 0 ? 0 : maxAgeMs)) {
    TakeLocked();
    now = takenAt_;
  }
  ageMs = static_cast<int>(now - takenAt_);
  size_t at = 0;
  while (at < windows_.size() && windows_[at].window != root) ++at;
  listed = at < windows_.size();
  if (!listed) return false;
  for (size_t i = 0; i < at; ++i)
    if (windows_[i].shown && Overlaps(windows_[i].rect, area)) return true;
  return false;
}

void SharedTopLevelList::TakeLocked() {
  // EnumWindows hands over the whole z-order at once; each window's style
  // and rectangle are then one look each (the rectangle only for a shown
  // one: most top-level windows are hidden helpers).
  handles_.clear();
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&handles_));
  windows_.clear();
  for (HWND window : handles_) {
    Entry e{window, IsShown(GetWindowLongPtrW(window, GWL_STYLE)), {}};
    if (e.shown && !GetWindowRect(window, &e.rect)) e.shown = false;
    windows_.push_back(e);
  }
  takenAt_ = GetTickCount64();
  taken_ = true;
}

SharedTopLevelList& TheTopLevelList() {
  static SharedTopLevelList list;
  return list;
}

}  // namespace vorrel
