#include "ui/main_window/window_place.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace vorrel {
namespace {

// No screen is this large; a bigger number is not a place of ours.
constexpr int kLargestCoordinate = 1 << 16;
// Part of the caption that must show on a monitor for the window to be
// reached there: wide enough to take with the mouse, a line of the caption.
constexpr int kCaptionPartWidth = 64;
constexpr int kCaptionPartHeight = 16;

bool ParseNumber(std::string_view text, int& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

int Overlap(int aFrom, int aTo, int bFrom, int bTo) { return std::min(aTo, bTo) - std::max(aFrom, bFrom); }

bool CaptionShowsOn(const Place& frame, const Place& area) {
  const int wide = Overlap(frame.left, frame.Right(), area.left, area.Right());
  const int high = Overlap(frame.top, frame.top + kCaptionPartHeight, area.top, area.Bottom());
  return wide >= kCaptionPartWidth && high >= kCaptionPartHeight;
}

}  // namespace

std::string FormatWindowPlace(const KeptWindowPlace& p) {
  return std::to_string(p.outer.left) + "," + std::to_string(p.outer.top) + "," + std::to_string(p.outer.width) + "," +
         std::to_string(p.outer.height) + "," + std::to_string(p.dpi) + "," + (p.maximised ? "1" : "0");
}

std::optional<KeptWindowPlace> ParseWindowPlace(std::string_view text) {
  std::vector<int> numbers;
  while (numbers.size() < 7) {
    const size_t comma = text.find(',');
    int value = 0;
    if (!ParseNumber(text.substr(0, comma), value)) return std::nullopt;
    numbers.push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (numbers.size() != 6) return std::nullopt;
  KeptWindowPlace p{{numbers[0], numbers[1], numbers[2], numbers[3]}, numbers[4], numbers[5] == 1};
  for (int coordinate : {p.outer.left, p.outer.top}) {
    if (coordinate <= -kLargestCoordinate || coordinate >= kLargestCoordinate) return std::nullopt;
  }
  if (p.outer.width <= 0 || p.outer.height <= 0 || p.outer.width > kLargestCoordinate ||
      p.outer.height > kLargestCoordinate) {
    return std::nullopt;
  }
  if (p.dpi < 72 || p.dpi > 480 || (numbers[5] != 0 && numbers[5] != 1)) return std::nullopt;
  return p;
}

Place PlaceForStart(const KeptWindowPlace& kept, int dpi, Growth least, std::span<const Place> workAreas,
                    Place fallback) {
  const auto scaled = [&](int length) {
    return static_cast<int>((static_cast<int64_t>(length) * dpi + kept.dpi / 2) / kept.dpi);
  };
  Place frame{kept.outer.left, kept.outer.top, std::max(least.width, scaled(kept.outer.width)),
              std::max(least.height, scaled(kept.outer.height))};
  for (const Place& area : workAreas) {
    if (CaptionShowsOn(frame, area)) return frame;
  }
  // Off every monitor (one that was unplugged, a screen made smaller): on
  // the primary, where the window opens by design.
  frame.left = fallback.left;
  frame.top = fallback.top;
  for (const Place& area : workAreas) {
    if (area.left > fallback.left || area.top > fallback.top || area.Right() <= fallback.left ||
        area.Bottom() <= fallback.top) {
      continue;
    }
    frame.width = std::max(least.width, std::min(frame.width, area.Right() - fallback.left));
    frame.height = std::max(least.height, std::min(frame.height, area.Bottom() - fallback.top));
    break;
  }
  return frame;
}

}  // namespace vorrel
