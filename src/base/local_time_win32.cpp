#include <windows.h>

#include "base/local_time.h"

namespace vorrel {

LocalDateTime NowLocal() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

}  // namespace vorrel
