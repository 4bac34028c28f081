// After a worker ended on a fault, the program offers the window
// "检查窗口": a line for the log and the tray notice that names the rows and
// says how to open it. Once for each window that ended so: a window
// started again and ending on a fault again is offered again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/row_state.h"

namespace vorrel {

class FaultOffers {
 public:
  // The offer for the windows of `states` that newly ended on a fault;
  // empty when none did.
  std::string Take(const RowStates& states);

 private:
  std::vector<int64_t> offered_;  // windows still on the fault they were offered for
};

}  // namespace vorrel
