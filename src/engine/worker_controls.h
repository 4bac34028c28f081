// What a worker reads from the main window and writes back, without ever
// touching a control: the UI thread keeps a snapshot current, the worker
// reads it, and countdown texts go to a sink that hands them to the UI.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace vorrel {

class WorkerControls {
 public:
  virtual ~WorkerControls() = default;
  virtual std::string ScriptText() const = 0;   // the action area
  // The action area, only when it changed since `version` (a number the
  // caller keeps, 0 before the first read): fills `text`, moves `version`
  // on and returns true. An unchanged area is neither locked nor copied, so
  // workers that wake together at every pass do not queue up for it.
  virtual bool ScriptTextIfChanged(uint64_t& version, std::string& text) const = 0;
  virtual bool Endless() const = 0;             // "无限次数" ticked
  virtual std::string LoopCountText() const = 0;
  virtual void ShowCountdown(const std::string& text) = 0;  // "标签_倒计时"
};

// A thread-safe snapshot the owner updates from its own thread.
class ControlsSnapshot : public WorkerControls {
 public:
  void SetScriptText(std::string text);
  void SetEndless(bool endless);
  void SetLoopCountText(std::string text);

  std::string ScriptText() const override;
  bool ScriptTextIfChanged(uint64_t& version, std::string& text) const override;
  bool Endless() const override;
  std::string LoopCountText() const override;
  void ShowCountdown(const std::string& text) override;
  std::string Countdown() const;

 private:
  mutable std::mutex mutex_;
  std::string script_;
  std::atomic<uint64_t> scriptVersion_{1};
  std::atomic<bool> endless_{false};
  std::string loopCount_ = "1";
  std::string countdown_;
};

}  // namespace vorrel
