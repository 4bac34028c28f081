// Window discovery: the walk over top-level windows that the keyword search
// runs, and the rows it adds to the target list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "targets/target_rows.h"
#include "targets/window_tree.h"

namespace vorrel {

struct WindowFilter {
  std::string titleKeyword;
  std::string classText;
  std::string processImageName;
  uint32_t processId = 0;
  int64_t parent = 0;  // 0: the desktop, i.e. the top-level windows
  bool includeHidden = false;
  bool exactTitle = false;
};

class WindowUtility {
 public:
  explicit WindowUtility(const WindowTree& tree) : tree_(tree) {}

  // Clears `handles`, appends every child of the parent that passes the
  // filter in Z order (topmost first) and returns how many it appended.
  int EnumerateWindows(std::vector<int64_t>& handles, const WindowFilter& filter) const;
  // The first child of `window`, then n - 1 times the next sibling; 0 as
  // soon as there is none.
  int64_t NthChildWindow(int64_t window, int n) const;
  std::string WindowTitleText(int64_t window) const { return tree_.Title(window); }

 private:
  bool Passes(int64_t window, const WindowFilter& filter) const;

  const WindowTree& tree_;
};

// The keyword that makes the search list each window's first child.
inline constexpr const char* kChildRuleKeyword = "记事本";

// The rows a keyword search appends, in search order, numbered from 1
// (before duplicates against the existing list are removed). The program's
// own windows are never among them: hiding its own window would leave the
// user without a way back, and driving it would feed a run its own input.
std::vector<TargetRow> RowsForKeyword(const WindowTree& tree, const std::string& keyword);

// A window of this program's own process, or the console it writes to.
bool IsOwnWindow(const WindowTree& tree, int64_t window);

// The row the crosshair adds for `window`; `topLevel` is the top-level
// window that holds it. A control inside a program is shown with the
// program's title, which is what the user recognises (the keyword "记事本"
// lists its text areas the same way). nullopt for the program's own windows.
std::optional<TargetRow> PickedRow(const WindowTree& tree, int64_t window, int64_t topLevel);

// Latin letters compared without regard to case; all other bytes exactly.
bool ContainsIgnoringLatinCase(const std::string& text, const std::string& part);

}  // namespace vorrel
