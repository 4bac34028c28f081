// The run and find commands over the real window system and real threads.
#include <windows.h>

#include <atomic>
#include <mutex>

#include "cli/run_command.h"
#include "engine/automation_adapter.h"
#include "engine/fixed_targets.h"
#include "engine/run_control.h"
#include "engine/thread_port.h"
#include "engine/wait_routine.h"
#include "script/script_cleanup.h"
#include "script/script_file.h"

namespace vorrel {
namespace {

constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;
constexpr int kFinishedPollMs = 50;

// Lines to stderr from any thread, never interleaved.
class ErrorLines : public RunMessages {
 public:
  explicit ErrorLines(std::ostream& err) : err_(err) {}
  void Line(const std::string& text) {
    std::lock_guard lock(mutex_);
    err_ << "vorrel-cli: " << text << '\n';
    err_.flush();
  }
  void Show(RunMessage message) override { Line(TextOf(message).text); }

 private:
  std::ostream& err_;
  std::mutex mutex_;
};

// The first Ctrl+C or Ctrl+Break of an endless run clears "无限次数", so each
// worker ends after its pass; a second one (or any in a counted run) ends the
// program at once.
std::atomic<int> interrupts{0};
ControlsSnapshot* interruptible = nullptr;
ErrorLines* interruptLines = nullptr;

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (interrupts.fetch_add(1) == 0 && interruptible && interruptible->Endless()) {
    interruptible->SetEndless(false);
    if (interruptLines) interruptLines->Line("stopping after the current pass; press Ctrl+C again to end at once");
    return TRUE;
  }
  ExitProcess(kExitInterrupted);
}

}  // namespace

int RunRunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ErrorLines errors(err);
  RunOptions options;
  std::string problem;
  if (!ParseRunArguments(args, options, problem)) {
    errors.Line(problem);
    return kExitUsage;
  }
  std::string script;
  if (!ReadScriptFile(options.scriptPath, script, problem)) {
    errors.Line("cannot read " + options.scriptPath + ": " + problem);
    return kExitUsage;
  }
  script = ScriptCleanup(script);
  if (script.empty()) {
    errors.Show(RunMessage::kEmptyScript);
    return kExitUsage;
  }
  std::vector<TargetRow> rows = CollectTargets(SystemWindowTree(), options);
  if (rows.empty()) {
    errors.Show(RunMessage::kEmptyList);
    return kExitUsage;
  }

  FixedTargets targets(std::move(rows), script);
  ControlsSnapshot controls;
  controls.SetScriptText(script);
  controls.SetEndless(options.endless);
  controls.SetLoopCountText(options.loops);
  RunLog log;
  log.SetListener([&out](int64_t index, const RunLogRow& row) {
    if (index < 0) return;
    out << RunLogLine(row) << '\n';
    out.flush();
  });
  WorkerThreadTable threads(SystemThreadPort());
  RunControl control(RunServices{
      threads, targets, targets, controls, log, errors, SystemWaitPort(),
      [&errors, &options] {
        return NewSystemAutomation([&errors](const std::string& text) { errors.Line(text); }, options.shareKeyState);
      },
      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});

  interruptible = &controls;
  interruptLines = &errors;
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  control.StartRun();
  while (threads.AnyRunning()) WaitRoutine(SystemWaitPort(), kFinishedPollMs);
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  interruptible = nullptr;
  interruptLines = nullptr;
  return 0;
}

int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "vorrel-cli: find takes one keyword\n";
    return kExitUsage;
  }
  RunOptions options;
  options.keywords = args;
  WriteFoundRows(CollectTargets(SystemWindowTree(), options), out);
  out.flush();
  return 0;
}

}  // namespace vorrel
