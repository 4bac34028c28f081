#include "engine/row_words.h"

namespace vorrel {
namespace {

std::string WindowText(int64_t window) { return "窗口【" + std::to_string(window) + "】"; }

const char* PhaseWord(RowPhase phase) {
  switch (phase) {
    case RowPhase::kNone: return "";
    case RowPhase::kRunning: return kRunningWord;
    case RowPhase::kWaiting: return kWaitingWord;
    case RowPhase::kDone: return kDoneWord;
    case RowPhase::kStopped: return kStoppedWord;
    case RowPhase::kFault: return kFaultWord;
    case RowPhase::kClosed: return kClosedWord;
  }
  return "";
}

}  // namespace

std::string StateCell(const RowState& state) {
  if (IsLive(state.phase) && state.notAnswering) return kNotAnsweringWord;
  if (IsLive(state.phase) && state.paused) return kPausedWord;
  return PhaseWord(state.phase);
}

std::string PassesCell(const RowState& state) {
  if (state.phase == RowPhase::kNone) return "";
  const std::string done = std::to_string(state.passesDone);
  return state.passes > 0 ? done + "/" + std::to_string(state.passes) : done;
}

std::string LineCell(const RowState& state) {
  if (state.phase == RowPhase::kNone || state.line <= 0) return "";
  const std::string number = std::to_string(state.line);
  const std::string_view word = KindWord(state.kind);
  return word.empty() ? number : number + " " + std::string(word);
}

RowCells CellsOf(const RowState& state) { return {StateCell(state), PassesCell(state), LineCell(state)}; }

std::vector<RowCellsReader::Change> RowCellsReader::Read(const RowStates& states) {
  std::vector<Change> changes;
  for (int i = 0; i < RowStates::kRecords; ++i) {
    const RowState now = states.At(i).Read();
    RowState& before = last_[static_cast<size_t>(i)];
    if (now == before) continue;
    if (before.window != now.window) {
      if (before.window != 0) changes.push_back({before.window, {}, kStateCell | kPassesCell | kLineCell});
      before = RowState{};
      before.window = now.window;
    }
    const RowCells was = CellsOf(before);
    Change change{now.window, CellsOf(now), 0};
    if (change.cells.state != was.state) change.changed |= kStateCell;
    if (change.cells.passes != was.passes) change.changed |= kPassesCell;
    if (change.cells.line != was.line) change.changed |= kLineCell;
    before = now;
    if (change.changed != 0 && now.window != 0) changes.push_back(std::move(change));
  }
  return changes;
}

RowCells RowCellsReader::Cells(int64_t window) const {
  for (const RowState& state : last_) {
    if (window != 0 && state.window == window) return CellsOf(state);
  }
  return {};
}

std::string RowNoticeText(const RowIdentity& identity, const std::string& logText) {
  const std::string title = identity.title.empty() ? "" : "“" + identity.title + "”";
  return "第" + std::to_string(identity.row) + "行" + title + "：" + logText;
}

std::string NotAnsweringLogText(int64_t window, int seconds) {
  return WindowText(window) + "已经" + std::to_string(seconds) + "秒没有响应";
}

std::string RowPausedText(int64_t window) { return WindowText(window) + "暂停了（" + kPauseRowsCommand + "）"; }
std::string RowResumedText(int64_t window) { return WindowText(window) + "恢复执行（" + kResumeRowsCommand + "）"; }
std::string RowStoppingText(int64_t window) {
  return WindowText(window) + "正在停止：做完手上的动作、松开按住的键后结束";
}
std::string RowStillRunningText(int64_t window) { return WindowText(window) + "还在运行，没有重新开始"; }
std::string NoneRunningText(std::string_view command) { return std::string(command) + "：所选的窗口都没有在运行"; }

}  // namespace vorrel
