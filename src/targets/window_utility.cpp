#include "targets/window_utility.h"

#include <algorithm>

namespace vorrel {
namespace {

char FoldLatin(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), FoldLatin);
  return text;
}

}  // namespace

bool ContainsIgnoringLatinCase(const std::string& text, const std::string& part) {
  return Lower(text).find(Lower(part)) != std::string::npos;
}

bool WindowUtility::Passes(int64_t window, const WindowFilter& f) const {
  if (!f.includeHidden && !tree_.IsVisible(window)) return false;
  if (!f.titleKeyword.empty()) {
    const std::string title = tree_.Title(window);
    if (f.exactTitle ? title != f.titleKeyword : !ContainsIgnoringLatinCase(title, f.titleKeyword)) return false;
  }
  if (!f.classText.empty() && !ContainsIgnoringLatinCase(tree_.ClassName(window), f.classText)) return false;
  if (f.processId != 0 && tree_.ProcessId(window) != f.processId) return false;
  if (!f.processImageName.empty() &&
      Lower(tree_.ProcessImagePath(tree_.ProcessId(window))) != Lower(f.processImageName)) {
    return false;
  }
  return true;
}

int WindowUtility::EnumerateWindows(std::vector<int64_t>& handles, const WindowFilter& filter) const {
  handles.clear();
  const int64_t parent = filter.parent ? filter.parent : tree_.Desktop();
  for (int64_t w = tree_.FirstChild(parent); w != 0; w = tree_.NextSibling(w)) {
    if (Passes(w, filter)) handles.push_back(w);
  }
  return static_cast<int>(handles.size());
}

int64_t WindowUtility::NthChildWindow(int64_t window, int n) const {
  int64_t child = tree_.FirstChild(window);
  for (int i = 1; i < n && child != 0; ++i) child = tree_.NextSibling(child);
  return child;
}

std::vector<TargetRow> RowsForKeyword(const WindowTree& tree, const std::string& keyword) {
  const WindowUtility utility(tree);
  std::vector<int64_t> handles;
  WindowFilter filter;
  filter.titleKeyword = keyword;
  utility.EnumerateWindows(handles, filter);
  const bool childRule = keyword == kChildRuleKeyword;
  std::vector<TargetRow> rows;
  for (const int64_t h : handles) {
    if (IsOwnWindow(tree, h)) continue;
    rows.push_back({std::to_string(rows.size() + 1), utility.WindowTitleText(h),
                    std::to_string(childRule ? utility.NthChildWindow(h, 1) : h)});
  }
  return rows;
}

bool IsOwnWindow(const WindowTree& tree, int64_t window) {
  if (window == 0) return false;
  const int64_t console = tree.OwnConsoleWindow();
  const uint32_t own = tree.OwnProcessId();
  return (console != 0 && window == console) || (own != 0 && tree.ProcessId(window) == own);
}

std::optional<TargetRow> PickedRow(const WindowTree& tree, int64_t window, int64_t topLevel) {
  if (IsOwnWindow(tree, window) || IsOwnWindow(tree, topLevel)) return std::nullopt;
  const int64_t titled = topLevel != 0 ? topLevel : window;
  return TargetRow{"", tree.Title(titled), std::to_string(window)};
}

}  // namespace vorrel
