// What `check` warns about in a line that is an action: values a run reads
// differently from what the line seems to say, and things a run will not
// find. The line still runs; a warning says it will not do what it looks
// like it does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "script/action_line.h"

namespace vorrel {

// True when `path` names an existing file.
using FileExists = std::function<bool(const std::string& path)>;
bool FileExistsOnDisk(const std::string& path);

// The warnings of one parsed action line, each a short text, in field order.
std::vector<std::string> LineWarnings(const ParsedAction& action, const FileExists& exists = FileExistsOnDisk);

}  // namespace vorrel
