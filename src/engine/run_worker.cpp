#include "engine/run_worker.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/image/find_image.h"
#include "base/cancel_token.h"
#include "base/integer_text.h"
#include "base/real_text.h"
#include "engine/line_warnings.h"
#include "engine/random_draw.h"
#include "engine/row_words.h"
#include "script/parsed_script.h"
#include "script/window_values.h"

namespace vorrel {
namespace {

std::string WindowText(int64_t window) { return "窗口【" + std::to_string(window) + "】"; }

constexpr int kAfterBindMs = 20;
constexpr int kAroundImageMs = 50;
// A waiting find line looks again every 50 to 80 ms.
constexpr int kLookIntervalMs = 50;
constexpr int kLookSpreadMs = 30;

// Products of a delay value and its unit, truncated toward zero and kept
// inside 64 bits.
int64_t TruncatedProduct(int64_t value, int64_t factor) {
  const double product = static_cast<double>(value) * static_cast<double>(factor);
  constexpr double kLimit = 9.2e18;
  if (product >= kLimit) return static_cast<int64_t>(kLimit);
  if (product <= -kLimit) return -static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(product);
}

// The worker's side of ending the program. Its waits go through here: a
// paused worker waits for messages at its pause points, and when the program
// is ending that is where it lets go of its keys and buttons, on its own
// thread, between two automation operations.
class WorkerWaits : public WaitPort {
 public:
  WorkerWaits(AutomationPort& automation, WorkerEnvironment& env, RowRecord& record)
      : a_(automation),
        env_(env),
        record_(record),
        cancel_(env.ending ? env.ending->EndingToken(env.slot) : CancelToken()) {}

  bool Exiting() const { return env_.ending && env_.ending->Exiting(); }
  // The run was stopped, or this window alone ("停止所选").
  bool Stopping() const { return env_.ending && env_.ending->Stopping(env_.slot); }
  // No further line runs: the program ends, or the user stopped the run.
  bool Ending() const { return Exiting() || Stopping(); }
  bool Finishing() const { return env_.ending && (env_.ending->FinishingPasses() || Ending()); }
  // Raised with Ending(), for an automation call that waits inside.
  const CancelToken& Cancel() const { return cancel_; }

  // Once per worker: the ups of what it holds, then the signal the ending
  // thread waits for.
  void LetGo() {
    if (letGo_ || !env_.ending) return;
    letGo_ = true;
    a_.ReleaseHeldInput();
    env_.ending->NoteReleased(env_.slot);
  }

  // A stopped run ends every wait at the wake-up that tells of the stop.
  std::unique_ptr<Timer> StartTimer(int64_t milliseconds) override {
    return std::make_unique<StoppableTimer>(env_.wait.StartTimer(milliseconds), *this);
  }
  void PumpMessages() override { env_.wait.PumpMessages(); }
  int64_t Milliseconds() override { return env_.wait.Milliseconds(); }
  // Only a paused worker waits here (PausePoint). What its object set in
  // the target thread's key state for held modifiers goes for the pause, so
  // a user working in that program meanwhile types letters, not Ctrl+
  // combinations; the object's next key message sets it again.
  bool WaitMessageOrInterval(int milliseconds) override {
    if (Exiting()) LetGo();
    a_.ReleaseKeyState();
    return env_.wait.WaitMessageOrInterval(milliseconds);
  }
  void PauseHeld(bool held) override {
    record_.SetPaused(held);
    env_.wait.PauseHeld(held);
  }

 private:
  class StoppableTimer : public Timer {
   public:
    StoppableTimer(std::unique_ptr<Timer> timer, const WorkerWaits& waits) : timer_(std::move(timer)), waits_(waits) {}
    bool WaitDueOrMessage() override { return waits_.Stopping() || timer_->WaitDueOrMessage(); }

   private:
    std::unique_ptr<Timer> timer_;
    const WorkerWaits& waits_;
  };

  AutomationPort& a_;
  WorkerEnvironment& env_;
  RowRecord& record_;
  const CancelToken cancel_;
  bool letGo_ = false;
};

// "等待中" while it lives, when `waits`; "运行中" again after.
class PhaseFor {
 public:
  PhaseFor(RowRecord& record, bool waits) : record_(waits ? &record : nullptr) {
    if (record_) record_->SetPhase(RowPhase::kWaiting);
  }
  ~PhaseFor() {
    if (record_) record_->SetPhase(RowPhase::kRunning);
  }
  PhaseFor(const PhaseFor&) = delete;
  PhaseFor& operator=(const PhaseFor&) = delete;

 private:
  RowRecord* record_;
};

class Interpreter {
 public:
  Interpreter(int64_t window, AutomationPort& automation, WorkerEnvironment& env, WorkerWaits& waits, RowRecord& record,
              bool endless)
      : window_(window), a_(automation), env_(env), waits_(waits), record_(record), endless_(endless) {}

  void RunPass() {
    // Every pass reads the action area again; it is parsed again only when
    // it changed, once for all workers, so a pass of an unchanged script
    // allocates nothing (88 workers waking at the same moment would
    // otherwise queue up for the process heap) and a big script is held
    // once, not once per window.
    if (std::shared_ptr<const ParsedScript> changed = env_.controls.ScriptIfChanged(scriptVersion_)) {
      TakeScript(std::move(changed));
    }
    waited_ = false;
    if (script_) RunLines(*script_);
    // A pass that waited nowhere (no lines, or labels alone) would come
    // round again at once: an endless run would spin.
    if (!waited_ && !waits_.Ending()) Wait(kPauseAfterLineMs);
  }

 private:
  void Wait(int64_t ms) {
    waited_ = true;
    WaitRoutine(waits_, ms, 0, &env_.pause);
  }

  // A script that cannot run (a label named twice, a jump to none) is not
  // taken: the start refuses one, so this is an edit made during the run,
  // and the worker goes on with the script it had, saying so once.
  void TakeScript(std::shared_ptr<const ParsedScript> changed) {
    if (changed->Runnable()) {
      script_ = std::move(changed);
      toldUnrunnable_ = false;
      return;
    }
    if (toldUnrunnable_) return;
    toldUnrunnable_ = true;
    env_.log.Append(UnrunnableScriptLogText(window_, changed->errors.front(), script_ != nullptr), window_);
  }

  // One pass: a program counter over the lines, from the first until past
  // the last. Jumps move it; their counts are this pass's own.
  void RunLines(const ParsedScript& script) {
    jumpCounts_.assign(static_cast<size_t>(script.countedJumps), 0);
    const size_t lines = script.actions.size();
    for (size_t at = 0; at < lines;) {
      const ParsedAction& action = script.actions[at];
      PausePoint(waits_, env_.pause);
      if (waits_.Ending()) return;
      size_t next = at + 1;
      const int line = script.LineNumber(at);
      record_.SetLine(line, action.IsAction() ? action.kind : ActionKind::kNone);
      RunLine(action, line, next);
      if (waits_.Ending()) return;
      // A label does nothing and costs nothing; every other line, even one
      // that did nothing, is followed by the pause. So a loop of jumps
      // waits 50 ms a round: it never spins. A delay of an endless run ends
      // in the pause after its line: one wake instead of two for each such
      // line, which is most of what a waiting worker costs.
      if (!(action.IsAction() && action.kind == ActionKind::kLabel)) {
        const int64_t delay = std::exchange(delayBeforeNextWait_, 0);
        const PhaseFor waiting(record_, delay > 0);
        Wait(kPauseAfterLineMs + delay);
      }
      at = next;
    }
  }

  // Where a jump goes: its label's line, or the next one when it has gone
  // its number of times (which starts its count afresh).
  size_t JumpFrom(const JumpAction& jump, size_t next) {
    if (jump.times >= 0) {
      int32_t& count = jumpCounts_[static_cast<size_t>(jump.counter)];
      if (count >= jump.times) {
        count = 0;
        return next;
      }
      ++count;
    }
    return static_cast<size_t>(jump.target.index);
  }

  static size_t GoOnAt(const JumpTarget& target, size_t next) {
    return target.index < 0 ? next : static_cast<size_t>(target.index);
  }

  void RunLine(const ParsedAction& action, int line, size_t& next) {
    if (!action.IsAction()) return;  // unknown kinds, short lines: nothing
    switch (action.kind) {
      case ActionKind::kLeftClick: {
        const PointAt& p = action.As<PointAt>();
        if (endless_) {
          a_.MoveTo(p.x, p.y);
          a_.LeftClick();
        } else {
          a_.LeftClickAt(p.x, p.y);
        }
        break;
      }
      case ActionKind::kLeftDoubleClick: MoveThen(action, &AutomationPort::LeftDoubleClick); break;
      case ActionKind::kRightClick: MoveThen(action, &AutomationPort::RightClick); break;
      case ActionKind::kRightDoubleClick: MoveThen(action, &AutomationPort::RightDoubleClick); break;
      case ActionKind::kWheelDown: a_.WheelDown(); break;
      case ActionKind::kWheelUp: a_.WheelUp(); break;
      case ActionKind::kLeftDown: a_.LeftDown(); break;
      case ActionKind::kLeftUp: a_.LeftUp(); break;
      case ActionKind::kRightDown: a_.RightDown(); break;
      case ActionKind::kRightUp: a_.RightUp(); break;
      case ActionKind::kMove: MoveThen(action, nullptr); break;
      case ActionKind::kMiddleClick: MoveThen(action, &AutomationPort::MiddleClick); break;
      case ActionKind::kKeyPress: {
        const KeyPressAction& k = action.As<KeyPressAction>();
        PressKey(k.key.code, k.count);
        break;
      }
      case ActionKind::kTypeCharacters: a_.TypeCharacters(Filled(action.As<TextAction>().text)); break;
      case ActionKind::kKeyDown: a_.KeyDown(action.As<KeyHoldAction>().key.code); break;
      case ActionKind::kKeyUp: a_.KeyUp(action.As<KeyHoldAction>().key.code); break;
      case ActionKind::kSendText: a_.SendText(Filled(action.As<TextAction>().text)); break;
      case ActionKind::kKeyCombination: RunCombination(action.As<KeyCombination>()); break;
      case ActionKind::kDelay: {
        const DelayAction& d = action.As<DelayAction>();
        RunDelay(d.IsRange() ? random_.Between(d.low, d.high) : d.low, d.millisecondsPerUnit);
        break;
      }
      case ActionKind::kFindImage: RunFindImage(action.As<FindImageAction>(), line, next); break;
      case ActionKind::kFindColour: RunFindColour(action.As<FindColourAction>(), line, next); break;
      case ActionKind::kLabel: break;
      case ActionKind::kJump: next = JumpFrom(action.As<JumpAction>(), next); break;
      case ActionKind::kNone: break;
    }
  }

  // The pointer to the line's point, then the button (none for a move).
  void MoveThen(const ParsedAction& action, void (AutomationPort::*button)()) {
    const PointAt& p = action.As<PointAt>();
    a_.MoveTo(p.x, p.y);
    if (button) (a_.*button)();
  }

  // The presses of a count go one at a time with a pause point between
  // them, so a line with a huge count (2147483647 presses take years) still
  // stops when the run is paused. A count of 0 or less presses once, and an
  // unknown key sends nothing, as the object itself decides.
  void PressKey(int code, int32_t count) {
    if (count <= 1 || code < 1 || code > 256) {
      a_.KeyPress(code, count);
      return;
    }
    for (int32_t i = 0; i < count; ++i) {
      if (i > 0) {
        PausePoint(waits_, env_.pause);
        if (waits_.Ending()) return;  // the program is ending or the run stopped: stop pressing
      }
      a_.KeyPress(code, 1);
    }
  }

  // A single key name presses that key alone; with modifier parts in front
  // (recognised or not) the key is pressed with the mask they make.
  void RunCombination(const KeyCombination& c) {
    if (c.alone) {
      a_.KeyPress(c.keyCode);
    } else {
      a_.KeyPressWithModifiers(c.keyCode, c.modifiers);
    }
  }

  void RunDelay(int64_t value, int64_t perUnit) {
    if (endless_) {
      const int64_t ms = TruncatedProduct(value, perUnit);
      delayBeforeNextWait_ = ms <= 0 ? 0 : ms < kLongestDelayMs ? ms : kLongestDelayMs;
      return;
    }
    const PhaseFor waiting(record_, true);
    env_.controls.ShowCountdown("");
    if (perUnit == 1) {
      if (value < 1000) {
        Wait(value);
      } else {
        // A negative remainder is never shown: the last step shows what is
        // left before it, and the label is cleared right after.
        for (int64_t left = value; left > 0 && !waits_.Ending(); left -= 1000) {
          env_.controls.ShowCountdown(FormatReal(static_cast<double>(left) / 1000.0));
          Wait(1000);
        }
        if (value % 1000 == 0) env_.controls.ShowCountdown("0");
      }
    } else {
      int64_t seconds = TruncatedProduct(value, perUnit / 1000);
      env_.controls.ShowCountdown(std::to_string(seconds));
      do {
        Wait(1000);
        --seconds;
        if (seconds >= 0) env_.controls.ShowCountdown(std::to_string(seconds));
      } while (seconds > 0 && !waits_.Ending());
    }
    env_.controls.ShowCountdown("");
  }

  void RunFindImage(const FindImageAction& action, int line, size_t& next) {
    // The log names the template as the line writes it: a path made of
    // the window's values would show them.
    ImageSearch search = LineImageSearch(action, Filled(action.paths), env_.screenWidth, env_.screenHeight);
    search.cancel = waits_.Cancel();
    Point at;
    const std::optional<bool> found = LookUntilFound(action.then.waitMs, [&] {
      std::vector<SearchProblem> problems;
      const bool hit = a_.FindImage(search, at.x, at.y, problems) == 1;
      TellSearchProblems(action.paths, search.bitmapPath, line, problems);
      return hit;
    });
    if (!found) return;
    AfterFind(*found, at, action.click, action.then, next, FindImageLogText(window_, *found, action.paths));
  }

  void RunFindColour(const FindColourAction& action, int line, size_t& next) {
    ColourSearch search{action.area, &action.pattern, waits_.Cancel()};
    Point at;
    const std::optional<bool> found = LookUntilFound(action.then.waitMs, [&] {
      std::vector<SearchProblem> problems;
      const bool hit = a_.FindColour(search, at.x, at.y, problems) == 1;
      TellColourProblems(line, problems);
      return hit;
    });
    if (!found) return;
    AfterFind(*found, at, action.click, action.then, next, FindColourLogText(window_, *found, action.colour));
  }

  // Looks once, and again every 50 to 80 ms while the wait lasts, with a
  // pause point between the looks, so a pause or a stop is heard within a
  // look and one interval. Time spent paused counts toward the wait, as in
  // a delay; a look after the pause still comes before the wait gives up.
  // Whether it found; none when the run stopped or the program ends.
  template <class Look>
  std::optional<bool> LookUntilFound(int64_t waitMs, Look look) {
    const PhaseFor waiting(record_, waitMs > 0);
    const int64_t start = waitMs > 0 ? env_.wait.Milliseconds() : 0;
    for (;;) {
      const bool found = look();
      if (waits_.Ending()) return std::nullopt;
      if (found) return true;
      const int64_t left = waitMs > 0 ? start + waitMs - env_.wait.Milliseconds() : 0;
      if (left <= 0) return false;
      Wait(std::min<int64_t>(left, random_.Between(kLookIntervalMs, kLookIntervalMs + kLookSpreadMs)));
      if (waits_.Ending()) return std::nullopt;
    }
  }

  // The log line, the move and the click, then where the run goes on.
  void AfterFind(bool found, Point at, FoundClick click, const FindThen& then, size_t& next,
                 const std::string& logText) {
    Wait(kAroundImageMs);
    if (waits_.Ending()) return;  // a stopped run clicks nothing more
    env_.log.Append(logText, window_);
    if (!found) {
      next = GoOnAt(then.notFound, next);
      return;
    }
    a_.MoveTo(at.x, at.y);
    Wait(kAroundImageMs);
    switch (click) {
      case FoundClick::kLeft: a_.LeftClick(); break;
      case FoundClick::kLeftDouble: a_.LeftDoubleClick(); break;
      case FoundClick::kRight: a_.RightClick(); break;
      case FoundClick::kNone: break;
    }
    next = GoOnAt(then.found, next);
  }

  // A find-colour line's problems (a capture that fails, memory) once per
  // line until they change, as a find-image line's capture problems.
  void TellColourProblems(int line, const std::vector<SearchProblem>& problems) {
    const std::string key = "\x02" + std::to_string(line);
    if (problems.empty()) {
      told_.erase(key);
      return;
    }
    if (!a_.WindowExists(window_)) return;
    for (const SearchProblem& problem : problems) {
      const std::string text = ColourProblemLogText(window_, line, problem);
      std::string& told = told_[key];
      if (told == text) continue;
      told = text;
      env_.log.Append(text, window_);
      if (env_.notices) env_.notices->Notice(text);
    }
  }

  // Each problem once per file (a template) or per line (the capture,
  // memory) and window, again only when its words change; a capture that
  // works again is told again when it next fails. Nothing is told about a
  // window that has gone: its worker's last line says that it closed.
  void TellSearchProblems(const std::string& written, const std::string& filled, int line,
                          const std::vector<SearchProblem>& problems) {
    const std::string lineKey = "\x01" + std::to_string(line);
    bool captureFailed = false;
    if (!problems.empty() && !a_.WindowExists(window_)) return;
    const std::vector<std::string> writtenPaths = SplitTemplatePaths(written);
    const std::vector<std::string> filledPaths = SplitTemplatePaths(filled);
    for (const SearchProblem& problem : problems) {
      const bool aboutFile = problem.kind == SearchProblem::Kind::kUnreadableTemplate;
      captureFailed = captureFailed || !aboutFile;
      const bool named = writtenPaths.size() == filledPaths.size() && problem.path < writtenPaths.size();
      const std::string text =
          SearchProblemLogText(window_, line, problem, named ? writtenPaths[problem.path] : written);
      // The file's whole filled path tells it apart; it is a key, never shown.
      const std::string key = aboutFile && problem.path < filledPaths.size() ? filledPaths[problem.path] : lineKey;
      std::string& told = told_[key];
      if (told == text) continue;
      told = text;
      env_.log.Append(text, window_);
      if (env_.notices) env_.notices->Notice(text);
    }
    if (!captureFailed) told_.erase(lineKey);
  }

  // A text field with this window's values filled in. The first use of a
  // field the row does not have is logged once; the values never are.
  const std::string& Filled(const std::string& text) {
    if (text.find('{') == std::string::npos) return text;
    std::vector<int> missing;
    filled_ = FillValues(text, env_.values, &missing);
    for (int field : missing) {
      if (std::find(reportedMissing_.begin(), reportedMissing_.end(), field) != reportedMissing_.end()) continue;
      reportedMissing_.push_back(field);
      env_.log.Append(MissingValueLogText(window_, field), window_);
    }
    return filled_;
  }

  const int64_t window_;
  AutomationPort& a_;
  WorkerEnvironment& env_;
  WorkerWaits& waits_;
  RowRecord& record_;
  const bool endless_;
  std::string filled_;
  std::vector<int> reportedMissing_;
  std::map<std::string, std::string> told_;  // what each file or line last told
  int64_t delayBeforeNextWait_ = 0;
  uint64_t scriptVersion_ = 0;
  std::shared_ptr<const ParsedScript> script_;
  bool toldUnrunnable_ = false;
  bool waited_ = false;              // this pass waited somewhere
  std::vector<int32_t> jumpCounts_;  // this pass's counts of its counted jumps
  RandomDraw random_{env_.randomSeed != 0 ? env_.randomSeed : FreshSeed()};
};

}  // namespace

ImageSearch LineImageSearch(const FindImageAction& action, const std::string& filledPaths, int screenWidth,
                            int screenHeight) {
  ImageSearch search;
  search.right = screenWidth - 1;
  search.bottom = screenHeight - 1;
  search.bitmapPath = filledPaths;
  search.colour = "000000";
  search.similarity = 0.95f;
  search.direction = action.direction;
  return search;
}

std::string StartLogText(int64_t window) { return WindowText(window) + "执行开始了"; }
std::string EndLogText(int64_t window) { return WindowText(window) + "执行完成了"; }
std::string FindImageLogText(int64_t window, bool found, const std::string& path) {
  return WindowText(window) + (found ? "【找图成功】" : "【找图失败】") + path;
}
std::string FindColourLogText(int64_t window, bool found, const std::string& colour) {
  return WindowText(window) + (found ? "【找色成功】" : "【找色失败】") + colour;
}
std::string ColourProblemLogText(int64_t window, int line, const SearchProblem& problem) {
  const std::string head = WindowText(window) + "第" + std::to_string(line) + "行找色失败：";
  if (problem.kind == SearchProblem::Kind::kOutOfMemory) return head + "内存不足";
  return head + "无法截取窗口画面（" + problem.reason + "）";
}
std::string UnrunnableScriptLogText(int64_t window, const ScriptError& error, bool keepsEarlier) {
  return WindowText(window) + "脚本有错误（第" + std::to_string(error.line) + "行：" + ChineseText(error) + "），" +
         (keepsEarlier ? "仍按修改前的脚本执行" : "没有执行");
}
std::string FaultLogText(int64_t window, const std::string& reason) {
  return WindowText(window) + "出错停止了：" + reason;
}
std::string StoppedLogText(int64_t window) { return WindowText(window) + "已停止运行"; }
std::string ClosedLogText(int64_t window) { return WindowText(window) + "已关闭，不再执行"; }

std::string SearchProblemLogText(int64_t window, int line, const SearchProblem& problem, const std::string& path) {
  const std::string head = WindowText(window) + "第" + std::to_string(line) + "行找图失败：";
  switch (problem.kind) {
    case SearchProblem::Kind::kUnreadableTemplate:
      return head + "无法读取图片文件 " + path + "（" + problem.reason + "）";
    case SearchProblem::Kind::kNoCapture: return head + "无法截取窗口画面（" + problem.reason + "）";
    case SearchProblem::Kind::kOutOfMemory: return head + "内存不足，无法查找图片 " + path;
  }
  return head;
}

namespace {

// The end of a window that its user must hear of without watching the log
// (its window closed, a fault): the log line, and the notice naming its row.
void EndTold(int64_t window, WorkerEnvironment& env, RowRecord& record, RowPhase phase, const std::string& text) {
  record.SetPhase(phase);
  env.log.Append(text, window);
  if (env.notices) env.notices->Notice(RowNoticeText(env.identity, text));
}

void RunPasses(int64_t window, AutomationPort& automation, WorkerEnvironment& env, WorkerWaits& waits,
               RowRecord& record) {
  const bool endless = env.controls.Endless();
  const int64_t passes = endless ? 0 : ReadInteger(env.controls.LoopCountText());
  record.Begin(passes);
  if (automation.BindWindow(window, 3, 2, 1, 0, 0) != 1) {
    // Nothing is bound, so nothing would reach the window: the worker says
    // why in its one line and ends.
    if (!automation.WindowExists(window)) {
      EndTold(window, env, record, RowPhase::kClosed, ClosedLogText(window));
    } else {
      EndTold(window, env, record, RowPhase::kFault, FaultLogText(window, kNotAnsweringText));
    }
    return;
  }
  WaitRoutine(waits, kAfterBindMs, 0, &env.pause);
  if (waits.Exiting()) return;  // bound, but nothing sent yet
  if (waits.Stopping()) {
    automation.UnbindWindow();
    record.SetPhase(RowPhase::kStopped);
    env.log.Append(StoppedLogText(window), window);
    return;
  }
  env.log.Append(StartLogText(window), window);
  // A window that has closed takes nothing more: its worker says so and
  // ends, where an endless run would go on through its lines for nothing.
  bool closed = false;
  const auto goOn = [&] { return !waits.Finishing() && !(closed = !automation.WindowExists(window)); };
  Interpreter interpreter(window, automation, env, waits, record, endless);
  if (endless) {
    while (env.controls.Endless() && goOn()) {
      interpreter.RunPass();
      if (!waits.Ending()) record.PassDone();
    }
  } else {
    for (int64_t pass = 1; pass <= passes && goOn(); ++pass) {
      interpreter.RunPass();
      if (!waits.Ending()) record.PassDone();
    }
  }
  if (closed) {
    // The worker's last line: it finished nothing for the window.
    automation.UnbindWindow();
    EndTold(window, env, record, RowPhase::kClosed, ClosedLogText(window));
    return;
  }
  if (waits.Exiting()) {
    // The program is ending: no unbinding, no end line, only nothing left
    // held down.
    waits.LetGo();
    return;
  }
  if (waits.Stopping()) {
    waits.LetGo();
    automation.UnbindWindow();
    record.SetPhase(RowPhase::kStopped);
    env.log.Append(StoppedLogText(window), window);
    return;
  }
  automation.UnbindWindow();
  record.SetPhase(RowPhase::kDone);
  env.log.Append(EndLogText(window), window);
}

// A worker that cannot go on (memory ran out parsing a huge script or
// growing the log, or anything else thrown on its way) stops alone: it lets
// go of what it holds, says why in the log and ends, and the other workers
// and the program carry on. Each step may fail again for the same reason,
// so each is tried on its own.
void StopAfterFault(int64_t window, AutomationPort& automation, WorkerEnvironment& env, WorkerWaits& waits,
                    RowRecord& record, const char* reason) {
  record.SetPhase(RowPhase::kFault);
  try {
    if (waits.Exiting()) {
      waits.LetGo();
    } else {
      automation.ReleaseHeldInput();
      automation.UnbindWindow();
    }
  } catch (...) {
  }
  try {
    EndTold(window, env, record, RowPhase::kFault, FaultLogText(window, reason));
  } catch (...) {
  }
}

}  // namespace

void RunWorker(int64_t window, AutomationPort& automation, WorkerEnvironment& env) {
  // A worker nobody watches writes into a record of its own.
  RowRecord unwatched;
  RowRecord& record = env.record ? *env.record : unwatched;
  WorkerWaits waits(automation, env, record);
  try {
    RunPasses(window, automation, env, waits, record);
  } catch (const std::bad_alloc&) {
    StopAfterFault(window, automation, env, waits, record, kOutOfMemoryText);
  } catch (...) {
    StopAfterFault(window, automation, env, waits, record, kUnexpectedFaultText);
  }
}

}  // namespace vorrel
