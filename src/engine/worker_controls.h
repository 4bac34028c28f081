// What a worker reads from the main window and writes back, without ever
// touching a control: the UI thread keeps a snapshot current, the worker
// reads it, and countdown texts go to a sink that hands them to the UI.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "script/parsed_script.h"

namespace vorrel {

class WorkerControls {
 public:
  virtual ~WorkerControls() = default;
  virtual std::string ScriptText() const = 0;   // the action area
  // The action area parsed, only when it changed since `version` (a number
  // the caller keeps, 0 before the first read): moves `version` on and
  // returns the lines, read-only; null when nothing changed. An unchanged
  // area is neither locked nor copied, so workers that wake together at
  // every pass do not queue up for it. Workers asking for the same text get
  // the same parsed copy: it is parsed once per change, not once per worker.
  virtual std::shared_ptr<const ParsedScript> ScriptIfChanged(uint64_t& version) const = 0;
  virtual bool Endless() const = 0;             // "无限次数" ticked
  virtual std::string LoopCountText() const = 0;
  virtual void ShowCountdown(const std::string& text) = 0;  // "标签_倒计时"
};

// A thread-safe snapshot the owner updates from its own thread.
class ControlsSnapshot : public WorkerControls {
 public:
  // `lineNumbers`: the numbers the user finds its lines at, where they are
  // not their places (ParsedScript::lineNumbers).
  void SetScriptText(std::string text, std::vector<int32_t> lineNumbers = {});
  void SetEndless(bool endless);
  void SetLoopCountText(std::string text);

  std::string ScriptText() const override;
  std::shared_ptr<const ParsedScript> ScriptIfChanged(uint64_t& version) const override;
  bool Endless() const override;
  std::string LoopCountText() const override;
  void ShowCountdown(const std::string& text) override;
  std::string Countdown() const;

 private:
  mutable std::mutex mutex_;
  // Replaced whole, never changed in place, so a reader parses it outside
  // the lock while the owner sets the next text.
  std::shared_ptr<const std::string> script_ = std::make_shared<const std::string>();
  std::shared_ptr<const std::vector<int32_t>> lineNumbers_ = std::make_shared<const std::vector<int32_t>>();
  std::atomic<uint64_t> scriptVersion_{1};
  // The last parse, held only while some worker holds it: the first worker
  // to ask for a new text parses it (one at a time), the others take it.
  mutable std::mutex parseMutex_;
  mutable std::weak_ptr<const ParsedScript> parsed_;
  mutable uint64_t parsedVersion_ = 0;
  std::atomic<bool> endless_{false};
  std::string loopCount_ = "1";
  std::string countdown_;
};

}  // namespace vorrel
