// The check before a run: every line that does nothing and every warning
// `check` gives, and every template file the script names that cannot be
// read, with each window's values filled in. Said once, before anything
// starts, so that no worker meets it alone in the middle of a run. The
// findings name lines, fields ({参数2}) and windows, never a value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "script/window_values.h"

namespace vorrel {

// A window a run is about to start on, with its row's values.
struct CheckedTarget {
  int64_t window = 0;
  WindowValues values;
};

// Why the file at `path` cannot be read as a template; empty when it can.
using TemplateReadCheck = std::function<std::string(const std::string& path)>;
// Reads the file as a find-image line does (ReadWholeFile): the system's
// reason when that fails.
std::string TemplateReadProblem(const std::string& path);

struct RunFinding {
  int line = 0;      // of the script, from 1
  std::string text;  // "第3行：…", in the program's words
  // An error of the script (a jump to a label that does not exist, a label
  // named twice): the run cannot start. Other findings only warn.
  bool stopsTheStart = false;
};

// The findings of `script` in line order: for each line, what keeps the
// script from running, why it does nothing, or its warnings, then the
// template files of its find-image paths that cannot be read. A path
// without values is read once; one with values once per distinct file the
// targets' values make, and the finding names the windows whose values
// make a file that cannot be read. Lines are named by `lineNumbers` (one
// per line, ParsedScript::lineNumbers), or by their places when it is empty.
std::vector<RunFinding> CheckBeforeRun(std::string_view script, const std::vector<CheckedTarget>& targets,
                                       const TemplateReadCheck& read = TemplateReadProblem,
                                       const std::vector<int32_t>& lineNumbers = {});

bool AnyStopsTheStart(const std::vector<RunFinding>& findings);

// The program's question: the findings (at most kFindingsShown of them, and
// how many more there are), then whether to start anyway.
std::string StartQuestionText(const std::vector<RunFinding>& findings);
// Why nothing starts: the script's errors (at most kFindingsShown), and
// that nothing was started. The box's caption is kScriptErrorsTitle.
std::string ScriptErrorsText(const std::vector<RunFinding>& findings);
inline constexpr const char* kScriptErrorsTitle = "脚本有错误";
// The log line and the runner's last word when the errors refused the start.
inline constexpr const char* kNotStartedForErrorsText = "没有开始：脚本有错误，请先改正";
inline constexpr int kFindingsShown = 20;
inline constexpr const char* kStartQuestionTitle = "开始之前";

// What a start that cannot ask (the schedule) logs before it goes on.
std::string UnaskedFindingLogText(const RunFinding& finding);   // "开始前检查：" + text
std::string UnaskedFindingsNoticeText(size_t findings);         // "开始前检查到N个问题，已照常开始，详见日志"

}  // namespace vorrel
