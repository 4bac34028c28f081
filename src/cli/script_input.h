// Reading the script file a command was given, with messages for a console.
#pragma once

#include <string>

#include "script/script_file.h"

namespace vorrel {

// False with `error` set to a whole message (without the "vorrel-cli: "
// prefix), the program's "无法读取脚本文件：…" with why (a folder, or the
// system's reason).
bool ReadScriptForCommand(const std::string& path, DecodedScript& script, std::string& error);

// True when some line of `script` (UTF-8, CR LF) is an action a run carries out.
bool HasAction(const std::string& script);

}  // namespace vorrel
