#include "engine/run_control.h"

#include <algorithm>

#include "base/integer_text.h"
#include "engine/run_worker.h"
#include "script/script_cleanup.h"

namespace vorrel {

RunMessageText TextOf(RunMessage message) {
  switch (message) {
    case RunMessage::kEmptyScript: return {"请先在动作区添加相应的动作，再点击开始", "警告", true};
    case RunMessage::kEmptyList: return {"请先在多线程窗口查找窗口，再点击开始", "警告", true};
    case RunMessage::kNoWindows: return {"没有找到要操作的窗口", "友情提示", false};
  }
  return {"", "", false};
}

std::string TooManyRowsText(int rows) {
  return "最多同时操作" + std::to_string(WorkerThreadTable::kSize) + "个窗口，其余" +
         std::to_string(rows - WorkerThreadTable::kSize) + "个窗口没有启动";
}

std::string NoWindowForRowText(int row) { return "第" + std::to_string(row) + "行没有对应的窗口，没有启动"; }

void RunControl::StartRun() {
  s_.script.SetText(ScriptCleanup(s_.script.Text()));
  if (s_.script.Text().empty()) {
    s_.messages.Show(RunMessage::kEmptyScript);
    return;
  }
  if (s_.targets.RowCount() <= 0) {
    s_.messages.Show(RunMessage::kEmptyList);
    return;
  }
  StartWorkers();
}

void RunControl::StartWorkers() {
  const int rows = s_.targets.RowCount();
  if (rows <= 0) {
    s_.messages.Show(RunMessage::kNoWindows);
    return;
  }
  const int started = std::min(rows, WorkerThreadTable::kSize);
  for (int i = 1; i <= started; ++i) {
    WorkerThread& thread = s_.threads.At(i);
    if (thread.IsRunning()) continue;
    // The row is read here, on the list's own thread, so a list edited
    // during the run never hands a worker a half-changed row.
    const int number = ReadInteger32(s_.targets.IdText(i));
    if (number < 1 || number > rows) {
      s_.log.Append(NoWindowForRowText(i));
      continue;
    }
    const int64_t window = ReadInteger(s_.targets.HandleText(number));
    std::shared_ptr<AutomationPort> automation = s_.targets.Automation(number);
    if (!automation) automation = s_.newAutomation();
    thread.Start([this, window, automation, slot = i, values = s_.targets.Values(number)](const PauseCount& pause) {
      WorkerEnvironment env{s_.controls, s_.log,          s_.wait,   pause,
                            s_.screenWidth, s_.screenHeight, s_.ending, slot, values};
      RunWorker(window, *automation, env);
    });
  }
  if (rows > WorkerThreadTable::kSize) s_.log.Append(TooManyRowsText(rows));
}

// Every thread object, not only those of the rows listed now: rows deleted
// during a run leave their workers running past the end of the list, and a
// pause must hold them too (and a resume free them). Objects without a
// running thread ignore both.
void RunControl::PauseRun(const std::string& logText) {
  s_.log.Append(logText);
  for (int i = 1; i <= WorkerThreadTable::kSize; ++i) s_.threads.At(i).Suspend();
}

void RunControl::ResumeRun(const std::string& logText) {
  s_.log.Append(logText);
  for (int i = 1; i <= WorkerThreadTable::kSize; ++i) s_.threads.At(i).Resume();
}

void RunControl::ReceiveHotkey(int id, const HotkeyIds& ids, const std::function<void()>& closeMainWindow) {
  if (id == ids.start) StartRun();
  if (id == ids.pause) PauseRun(kPausedText);
  if (id == ids.resume) ResumeRun(kResumedByHotkeyText);
  if (id == ids.exit && closeMainWindow) closeMainWindow();
}

}  // namespace vorrel
