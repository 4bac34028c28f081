#include "ui/kit/layout.h"

#include <algorithm>
#include <numeric>

namespace vorrel {

const LayoutRow* FindRow(LayoutTable table, int id) {
  for (const LayoutRow& row : table) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

const LayoutRow* FindRow(LayoutTable table, std::string_view name) {
  for (const LayoutRow& row : table) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

Place PlaceInWindow(LayoutTable table, const LayoutRow& row) {
  Place place = row.place;
  // A table has no cycles (the tests check it); the bound only keeps a
  // broken table from hanging.
  const LayoutRow* at = FindRow(table, row.parent);
  for (size_t steps = 0; at && steps < table.size(); ++steps) {
    place.left += at->place.left;
    place.top += at->place.top;
    at = FindRow(table, at->parent);
  }
  return place;
}

int PageOf(LayoutTable table, const LayoutRow& row) {
  const LayoutRow* at = FindRow(table, row.parent);
  for (size_t steps = 0; at && steps < table.size(); ++steps) {
    if (at->kind == ControlKind::kPage) return at->id;
    at = FindRow(table, at->parent);
  }
  return 0;
}

bool IsWindowRow(const LayoutRow& row) { return row.kind != ControlKind::kPage; }

int Scale(int length, int dpi) {
  const int64_t product = static_cast<int64_t>(length) * dpi;
  // Round half away from zero, as MulDiv does.
  const int64_t half = 48;
  return static_cast<int>(product >= 0 ? (product + half) / 96 : (product - half) / 96);
}

Place Scale(const Place& rect, int dpi) {
  // Edges are scaled, not sizes, so neighbours that touch at 96 DPI still
  // touch at every scale.
  const int left = Scale(rect.left, dpi);
  const int top = Scale(rect.top, dpi);
  return {left, top, Scale(rect.Right(), dpi) - left, Scale(rect.Bottom(), dpi) - top};
}

std::vector<int> FitColumnWidths(std::span<const ColumnNeed> columns, int room) {
  std::vector<int> widths;
  int designed = 0;
  for (const ColumnNeed& c : columns) {
    widths.push_back(std::max(c.width, c.least));
    designed += c.width;
  }
  const int total = std::accumulate(widths.begin(), widths.end(), 0);
  int excess = total - std::min(designed, room);
  // The columns that give way, from the last.
  for (size_t i = columns.size(); i-- > 0 && excess > 0;) {
    if (!columns[i].givesWay) continue;
    const int cut = std::min(excess, widths[i] - columns[i].least);
    widths[i] -= cut;
    excess -= cut;
  }
  if (excess <= 0) return widths;
  // Then the others, each by its share of what they have beyond their least.
  int slack = 0;
  for (size_t i = 0; i < columns.size(); ++i) slack += std::max(0, widths[i] - columns[i].least);
  const int taken = std::min(excess, slack);
  if (taken <= 0) return widths;
  int left = taken;
  for (size_t i = 0; i < columns.size(); ++i) {
    const int own = std::max(0, widths[i] - columns[i].least);
    const int cut = static_cast<int>(static_cast<int64_t>(taken) * own / slack);
    widths[i] -= cut;
    left -= cut;
  }
  // What the rounding left, a pixel each, from the last column on.
  while (left > 0) {
    for (size_t i = columns.size(); i-- > 0 && left > 0;) {
      if (widths[i] > columns[i].least) {
        --widths[i];
        --left;
      }
    }
  }
  return widths;
}

}  // namespace vorrel
