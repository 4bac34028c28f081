// The worker routine: binds one window's automation object, replays the
// script into it pass after pass, and logs its start and end.
#pragma once

#include <cstdint>
#include <string>

#include "engine/automation_port.h"
#include "engine/program_exit.h"
#include "engine/run_log.h"
#include "engine/run_notices.h"
#include "engine/row_state.h"
#include "engine/wait_routine.h"
#include "engine/worker_controls.h"
#include "script/parsed_script.h"
#include "script/script_action.h"
#include "script/window_values.h"

namespace vorrel {

struct WorkerEnvironment {
  WorkerControls& controls;
  RunLog& log;
  WaitPort& wait;
  const PauseCount& pause;  // the worker thread's own count
  int screenWidth = 0;      // primary screen, the find-image search area
  int screenHeight = 0;
  // The run's ending signals and this worker's slot in the thread table;
  // without them the worker only ends when its passes are done.
  RunEnding* ending = nullptr;
  int slot = 0;
  // The window's own values, as its row held them at the start.
  WindowValues values = {};
  // Told of each line logged about what the worker could not do; none: the
  // log alone.
  RunNotices* notices = nullptr;
  // Where the worker's random draws (random delays, the pause between two
  // looks) start; 0: somewhere new for each worker.
  uint64_t randomSeed = 0;
  // Where the worker shows what it is doing (phase, passes, line); none:
  // nowhere. Only this worker writes it while it runs.
  RowRecord* record = nullptr;
  // The row and title its notices name (a fault, its window closed).
  RowIdentity identity = {};
};

// The pause after every line of a pass, whatever the line did.
constexpr int kPauseAfterLineMs = 50;

// The longest single wait of a delay line; longer ones are cut to it.
constexpr int64_t kLongestDelayMs = 2147483647;

// The search a find-image line makes in a window: its paths with the
// window's values filled in, the primary screen's size as the area (the
// capture clips it to the client area), the tolerances of a run.
ImageSearch LineImageSearch(const FindImageAction& action, const std::string& filledPaths, int screenWidth,
                            int screenHeight);

std::string StartLogText(int64_t window);  // "窗口【" handle "】执行开始了"
std::string EndLogText(int64_t window);    // "窗口【" handle "】执行完成了"
// "窗口【" handle "】【找图成功】" path, or 【找图失败】: which window searched.
std::string FindImageLogText(int64_t window, bool found, const std::string& path);
// "窗口【" handle "】【找色成功】" colour, or 【找色失败】, the colour as the
// line writes it.
std::string FindColourLogText(int64_t window, bool found, const std::string& colour);
// What a find-colour line could not use: "窗口【h】第3行找色失败：无法截取窗口画面（窗口已最小化）",
// "…第3行找色失败：内存不足".
std::string ColourProblemLogText(int64_t window, int line, const SearchProblem& problem);
// The script the worker was handed cannot run (a label named twice, a jump
// to none), with its first error: "窗口【h】脚本有错误（第3行：要去的标签“a”不存在），
// 仍按修改前的脚本执行", or "…，没有执行" when the worker has no earlier script.
std::string UnrunnableScriptLogText(int64_t window, const ScriptError& error, bool keepsEarlier);
// "窗口【" handle "】出错停止了：" reason
std::string FaultLogText(int64_t window, const std::string& reason);
inline constexpr const char* kOutOfMemoryText = "内存不足";
inline constexpr const char* kUnexpectedFaultText = "意外错误";

std::string StoppedLogText(int64_t window);  // "窗口【" handle "】已停止运行"
std::string ClosedLogText(int64_t window);   // "窗口【" handle "】已关闭，不再执行"
inline constexpr const char* kNotAnsweringText = "绑定窗口失败：窗口没有响应";
// What a find-image line could not use, naming the line and its path as the
// line writes it (a path made of values names their fields, never them):
// "窗口【h】第3行找图失败：无法读取图片文件 D:\img\{参数}.bmp（reason）",
// "…第3行找图失败：无法截取窗口画面（窗口已最小化）",
// "…第3行找图失败：内存不足，无法查找图片 path".
std::string SearchProblemLogText(int64_t window, int line, const SearchProblem& problem, const std::string& path);

// When the program ends during the run (RunEnding::BeginExit), the worker
// lets go of every key and button it holds down at its next pause point,
// runs no further line, and neither unbinds nor logs its end. When the user
// stops the run (RunEnding::BeginStop), it finishes the operation in hand,
// lets go of what it holds, unbinds and logs that it stopped.
//
// A window gone before the binding or during the run gets ClosedLogText as
// its worker's last line; one that does not answer the binding gets
// FaultLogText with kNotAnsweringText. Both, and a fault (below), are also
// told to `notices`, naming the row (RowNoticeText).
//
// The worker keeps its record (WorkerEnvironment::record) current: running
// from its start, waiting inside a delay or a waiting find line, paused
// while held at a pause point, the line in hand before each line and each
// pass done, then how it ended (done, stopped, fault, closed; the program's
// end leaves it as it was). Lines are numbered by ParsedScript::LineNumber. What a line could not do (a template
// that cannot be read, a window that cannot be captured) is logged and told
// to `notices` once per file, or per line, until it changes; the worker goes
// on with the next line.
//
// Whatever is thrown inside (memory running out, above all) ends this
// worker alone and never leaves it: it lets go of what it holds, unbinds,
// logs FaultLogText and returns. While paused, the worker keeps nothing in
// its target's key state (AutomationPort::ReleaseKeyState).
void RunWorker(int64_t window, AutomationPort& automation, WorkerEnvironment& env);

}  // namespace vorrel
