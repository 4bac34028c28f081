#include "targets/window_locating.h"

#include <algorithm>

namespace vorrel {
namespace {

// The part of `box` inside `screen`; nothing when they do not meet.
std::optional<WindowBox> OnScreen(const WindowBox& box, const WindowBox& screen) {
  const int left = std::max(box.left, screen.left);
  const int top = std::max(box.top, screen.top);
  const int right = std::min(box.left + box.width, screen.left + screen.width);
  const int bottom = std::min(box.top + box.height, screen.top + screen.height);
  if (right <= left || bottom <= top) return std::nullopt;
  return WindowBox{left, top, right - left, bottom - top};
}

}  // namespace

LocatePlan PlanLocate(const std::vector<LocatedWindow>& windows, const WindowBox& screen) {
  LocatePlan plan;
  for (const LocatedWindow& w : windows) {
    std::string why;
    std::optional<WindowBox> shown;
    if (!w.exists) {
      why = "已经关闭";
    } else if (w.minimised) {
      why = "已最小化，不在屏幕上";
    } else if (w.atHidingPlace) {
      why = "已被“隐藏选中窗口”移出屏幕，请先点“显示选中窗口”";
    } else if (!(shown = OnScreen(w.box, screen))) {
      why = "不在屏幕上";
    }
    if (shown) {
      plan.frames.push_back(*shown);
      continue;
    }
    if (!plan.message.empty()) plan.message += "\r\n";
    plan.message += "窗口【" + std::to_string(w.handle) + "】" + why + "，无法定位";
  }
  return plan;
}

}  // namespace vorrel
