#include <windows.h>

#include "engine/answer_watch.h"

namespace vorrel {

bool SystemWindowHung(int64_t window) {
  return IsHungAppWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(window))) != FALSE;
}

}  // namespace vorrel
