// A button or key message as the real-input tests compare them: the probe
// window that received it, the message and its parameters.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>

namespace vorrel::testing {

struct Press {
  std::string window;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Press&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Press& p) {
  return os << p.window << " " << std::hex << p.msg << " " << p.wParam << " " << p.lParam << std::dec;
}

}  // namespace vorrel::testing
