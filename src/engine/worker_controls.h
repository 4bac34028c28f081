// What a worker reads from the main window and writes back, without ever
// touching a control: the UI thread keeps a snapshot current, the worker
// reads it, and countdown texts go to a sink that hands them to the UI.
#pragma once

#include <mutex>
#include <string>

namespace vorrel {

class WorkerControls {
 public:
  virtual ~WorkerControls() = default;
  virtual std::string ScriptText() const = 0;   // the action area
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
  bool Endless() const override;
  std::string LoopCountText() const override;
  void ShowCountdown(const std::string& text) override;
  std::string Countdown() const;

 private:
  mutable std::mutex mutex_;
  std::string script_;
  bool endless_ = false;
  std::string loopCount_ = "1";
  std::string countdown_;
};

}  // namespace vorrel
