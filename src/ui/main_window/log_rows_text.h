// The run log's rows as text, for the clipboard and for a file: one line
// per row, its time, a tab and its message, each line ended by CR LF, as
// the log shows them.
#pragma once

#include <span>
#include <string>

#include "engine/run_log.h"

namespace vorrel {

std::string LogRowsText(std::span<const RunLogRow> rows);

// The bytes of a saved log: UTF-8 with a byte order mark, so the editors
// of the system open it as UTF-8 whatever their own code page.
std::string LogFileBytes(std::span<const RunLogRow> rows);

}  // namespace vorrel
