// The desktop's top-level windows in z-order, each with whether it is shown
// and where, kept once for the whole process. Whether something covers a
// window is asked by every worker before its captures; under Wine every
// look at another program's window (its style, its rectangle) is a round
// trip to the Wine server, and 88 workers each walking the windows above
// their own kept that server busy and made the windows low in the z-order
// slower than the rest. One list, taken again once it is older than a
// caller allows, serves them all.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace vorrel {

// Whether `window` is shown (visible, not minimised) over part of `area`
// (screen coordinates). One look at its style for both.
bool ShownOver(HWND window, const RECT& area);

class SharedTopLevelList {
 public:
  // Whether a window shown above the top-level window `root` overlaps
  // `area`, from a list at most `maxAgeMs` old (taken now when it is
  // older); `ageMs`: how old it was. `listed` false: root is not in the
  // list (a window newer than it) and the answer says nothing.
  bool Above(HWND root, const RECT& area, int maxAgeMs, int& ageMs, bool& listed);

 private:
  struct Entry {
    HWND window;
    bool shown;
    RECT rect;
  };
  void TakeLocked();

  std::mutex mutex_;
  std::vector<Entry> windows_;
  std::vector<HWND> handles_;
  std::uint64_t takenAt_ = 0;
  bool taken_ = false;
};

SharedTopLevelList& TheTopLevelList();

}  // namespace vorrel
