// Every word and text about one window of a run, in one place: the target
// list's "状态", "次数" and "当前行" cells, the names of the per-row
// commands, their log lines, and the notices of a window that failed. The
// program shows these; the runner prints the notices.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/row_state.h"

namespace vorrel {

// The list's column headings.
inline constexpr const char* kStateColumn = "状态";
inline constexpr const char* kPassesColumn = "次数";
inline constexpr const char* kLineColumn = "当前行";

// The words of "状态".
inline constexpr const char* kRunningWord = "运行中";
inline constexpr const char* kPausedWord = "已暂停";
inline constexpr const char* kWaitingWord = "等待中";
inline constexpr const char* kDoneWord = "已完成";
inline constexpr const char* kStoppedWord = "已停止";
inline constexpr const char* kFaultWord = "出错";
inline constexpr const char* kClosedWord = "已关闭";
inline constexpr const char* kNotAnsweringWord = "未响应";

// The per-row commands, as the list's context menu names them.
inline constexpr const char* kPauseRowsCommand = "暂停所选";
inline constexpr const char* kResumeRowsCommand = "恢复所选";
inline constexpr const char* kStopRowsCommand = "停止所选";
inline constexpr const char* kRestartRowsCommand = "重新开始所选";

// How often the list reads the records: the cells change at most this
// often, and a window busy redrawing is late to answer.
inline constexpr int kRowCellsRefreshMs = 250;

// The three cells of one window's row.
struct RowCells {
  std::string state;   // empty before the window's first run
  std::string passes;  // "3/10" counted, "3" endless
  std::string line;    // "12 找图"; the number alone for a line that is no action
  friend bool operator==(const RowCells&, const RowCells&) = default;
};

// "未响应" stands for a live worker's state while its window does not
// answer; "已暂停" for a live worker held at a pause point.
std::string StateCell(const RowState& state);
std::string PassesCell(const RowState& state);
std::string LineCell(const RowState& state);
RowCells CellsOf(const RowState& state);

// Reads every record and tells which windows' cells changed since its last
// read, so the list redraws only those. One reader per list, on its thread.
class RowCellsReader {
 public:
  enum Cell : unsigned { kStateCell = 1, kPassesCell = 2, kLineCell = 4 };
  struct Change {
    int64_t window = 0;
    RowCells cells;        // all three as they are now
    unsigned changed = 0;  // which of them changed: Cell bits
  };
  // A window whose record went to another window gets empty cells.
  std::vector<Change> Read(const RowStates& states);
  // The cells of `window` as last read; empty for a window not seen.
  RowCells Cells(int64_t window) const;

 private:
  std::array<RowState, RowStates::kRecords> last_{};
};

// A notice of what happened to one window, naming its row and title:
// "第3行“无标题 - 记事本”：" + the log line (of ClosedLogText, FaultLogText,
// NotAnsweringLogText); without a title "第3行：" + the log line.
std::string RowNoticeText(const RowIdentity& identity, const std::string& logText);

// How long a window may stay "未响应" before the user is told.
inline constexpr int kNotAnsweringNoticeSeconds = 30;
// "窗口【h】已经30秒没有响应"
std::string NotAnsweringLogText(int64_t window, int seconds = kNotAnsweringNoticeSeconds);

// The log lines of the per-row commands.
std::string RowPausedText(int64_t window);   // "窗口【h】暂停了（暂停所选）"
std::string RowResumedText(int64_t window);  // "窗口【h】恢复执行（恢复所选）"
std::string RowStoppingText(int64_t window);  // "窗口【h】正在停止：做完手上的动作、松开按住的键后结束"
// A row whose worker still runs is not started again.
std::string RowStillRunningText(int64_t window);  // "窗口【h】还在运行，没有重新开始"
// None of the rows a command was given has a running worker: "暂停所选：所选的窗口都没有在运行".
std::string NoneRunningText(std::string_view command);

}  // namespace vorrel
