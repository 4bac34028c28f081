// The run and find commands over the real window system and real threads.
#include <windows.h>

#include <mutex>

#include "cli/console_win32.h"
#include "cli/run_command.h"
#include "cli/script_input.h"
#include "cli/usage.h"
#include "engine/automation_adapter.h"
#include "engine/fixed_targets.h"
#include "engine/program_exit.h"
#include "engine/run_control.h"
#include "engine/thread_port.h"
#include "engine/wait_routine.h"
#include "script/script_cleanup.h"
#include "script/window_values_file.h"

namespace vorrel {
namespace {

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kFinishedPollMs = 50;

// Lines to stderr from any thread, never interleaved: the run's refusals
// and what its workers could not do.
class ErrorLines : public RunMessages, public RunNotices {
 public:
  explicit ErrorLines(std::ostream& err) : err_(err) {}
  void Line(const std::string& text) {
    std::lock_guard lock(mutex_);
    err_ << "vorrel-cli: " << text << '\n';
    err_.flush();
  }
  // StartRun's refusals: the runner checks the script and the targets
  // first, with messages of its own, so these only show if that changes.
  void Show(RunMessage message) override { Line(TextOf(message).text); }
  void ShowScriptErrors(const std::string& text) override { Line(text); }
  void Notice(const std::string& text) override { Line(text); }

 private:
  std::ostream& err_;
  std::mutex mutex_;
};

bool IsAWindow(int64_t window) { return IsWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(window))) != FALSE; }

// Everything a run's workers use. It is made once and never destroyed: when
// the second Ctrl+C ends the process, workers may still be parked inside it.
struct Run {
  Run(std::ostream& out, std::ostream& err, std::vector<TargetRow> rows, const TidiedScript& script,
      const RunOptions& options)
      : errors(err),
        targets(std::move(rows), script.text, script.lineNumbers),
        threads(SystemThreadPort()),
        control(RunServices{threads, targets, targets, controls, log, errors, SystemWaitPort(),
                            [share = options.shareKeyState] { return NewSystemAutomation(share); },
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), &ending, IsAWindow,
                            TemplateReadProblem, &errors, SystemWindowHung}) {
    controls.SetScriptText(script.text, script.lineNumbers);
    controls.SetEndless(options.endless);
    controls.SetLoopCountText(options.loops);
    log.SetListener([&out](int64_t index, const RunLogRow& row) {
      if (index < 0) return;
      out << RunLogLine(row) << '\n';
      out.flush();
    });
  }

  ErrorLines errors;
  FixedTargets targets;
  ControlsSnapshot controls;
  RunLog log;
  RunEnding ending;
  WorkerThreadTable threads;
  RunControl control;
};

// Runs until every worker has ended; Ctrl+C once lets each finish its pass,
// twice ends the process here after every worker has let go of its input.
int DriveRun(Run& run) {
  TakeOverInterrupts(GetCurrentThreadId());
  // The script and the targets were checked before; the script is tidy.
  run.control.StartWorkers();
  bool finishing = false;
  for (;;) {
    const int interrupts = Interrupts();
    if (interrupts >= 1 && !finishing) {
      finishing = true;
      run.ending.FinishPasses();
      run.errors.Line("stopping after the current pass; press Ctrl+C again to end at once");
    }
    if (interrupts >= 2) {
      const int stuck = StopWorkersForExit(run.threads, run.ending, SystemWaitPort());
      if (stuck > 0) {
        run.errors.Line(std::to_string(stuck) + " window(s) did not answer in time; keys they hold may stay down");
      }
      EndConsoleProcess(kExitInterrupted);
    }
    if (!run.threads.AnyRunning()) break;
    WaitRoutine(SystemWaitPort(), kFinishedPollMs);
  }
  return finishing ? kExitInterrupted : 0;
}

}  // namespace

int RunRunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ErrorLines errors(err);
  RunOptions options;
  std::string problem;
  if (!ParseRunArguments(args, options, problem)) {
    errors.Line(problem);
    err << CommandUsage("run");
    return kExitUsage;
  }
  DecodedScript decoded;
  if (!ReadScriptForCommand(options.scriptPath, decoded, problem)) {
    errors.Line(problem);
    return kExitUsage;
  }
  // Tidied as "开始" tidies it; its lines keep the numbers of the file.
  const TidiedScript script = TidyScript(decoded.text);
  if (!HasAction(script.text)) {
    errors.Line("the script has no actions (vorrel-cli check " + options.scriptPath + " shows why)");
    return kExitUsage;
  }
  std::vector<TargetRow> rows;
  std::vector<std::string> notes;
  if (!ResolveTargets(SystemWindowTree(), options, IsAWindow, rows, problem, notes)) {
    errors.Line(problem);
    return kExitUsage;
  }
  if (!options.valuesPath.empty()) {
    std::vector<WindowValues> values;
    if (!ReadValuesFile(options.valuesPath, values, problem)) {
      errors.Line("--values: 无法读取参数文件“" + options.valuesPath + "”：" + problem);
      return kExitUsage;
    }
    AssignValues(values, rows, notes);
  }
  for (const std::string& note : notes) errors.Line(note);
  for (const std::string& line : NotStartedLines(rows)) errors.Line(line);

  // Never destroyed (see Run); a process runs one run.
  Run* run = new Run(out, err, std::move(rows), script, options);
  const std::vector<RunFinding> findings = run->control.CheckBeforeStart();
  for (const RunFinding& finding : findings) run->errors.Line(finding.text);
  if (AnyStopsTheStart(findings)) {
    run->errors.Line(kNotStartedForErrorsText);
    return kExitUsage;
  }
  if (!findings.empty() && options.strict) {
    run->errors.Line(StrictRefusalText(findings.size()));
    return kExitRefused;
  }
  return DriveRun(*run);
}

int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "vorrel-cli: find takes one keyword\n" << CommandUsage("find");
    return kExitUsage;
  }
  RunOptions options;
  options.keywords = args;
  const std::vector<TargetRow> rows = CollectTargets(SystemWindowTree(), options);
  if (rows.empty()) {
    err << "vorrel-cli: no window title contains \"" << args[0] << "\"\n";
    return 1;
  }
  WriteFoundRows(rows, out);
  out.flush();
  return 0;
}

}  // namespace vorrel
