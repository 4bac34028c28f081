// What window discovery reads from the window system. Handles are plain
// integers here, as they travel through the list's cells.
#pragma once

#include <cstdint>
#include <string>

namespace vorrel {

class WindowTree {
 public:
  virtual ~WindowTree() = default;
  virtual int64_t Desktop() const = 0;
  virtual int64_t FirstChild(int64_t window) const = 0;  // 0 when none
  virtual int64_t NextSibling(int64_t window) const = 0;  // 0 when none
  virtual bool IsVisible(int64_t window) const = 0;
  virtual std::string Title(int64_t window) const = 0;      // UTF-8, may be empty
  virtual std::string ClassName(int64_t window) const = 0;  // UTF-8
  virtual uint32_t ProcessId(int64_t window) const = 0;
  virtual std::string ProcessImagePath(uint32_t processId) const = 0;  // empty when unknown
  // This program's own process, and the console window it writes to (0
  // when it has none): the search and the picker never list either.
  virtual uint32_t OwnProcessId() const { return 0; }
  virtual int64_t OwnConsoleWindow() const { return 0; }
};

}  // namespace vorrel

namespace vorrel {

// The real window system's tree (Windows build only).
const WindowTree& SystemWindowTree();

}  // namespace vorrel
