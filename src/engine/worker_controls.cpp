#include "engine/worker_controls.h"

namespace vorrel {

void ControlsSnapshot::SetScriptText(std::string text, std::vector<int32_t> lineNumbers) {
  std::lock_guard lock(mutex_);
  if (text == *script_ && lineNumbers == *lineNumbers_) return;
  script_ = std::make_shared<const std::string>(std::move(text));
  lineNumbers_ = std::make_shared<const std::vector<int32_t>>(std::move(lineNumbers));
  ++scriptVersion_;
}
void ControlsSnapshot::SetEndless(bool endless) { endless_ = endless; }
void ControlsSnapshot::SetLoopCountText(std::string text) {
  std::lock_guard lock(mutex_);
  loopCount_ = std::move(text);
}
std::string ControlsSnapshot::ScriptText() const {
  std::lock_guard lock(mutex_);
  return *script_;
}
std::shared_ptr<const ParsedScript> ControlsSnapshot::ScriptIfChanged(uint64_t& version) const {
  if (scriptVersion_.load() == version) return nullptr;
  std::lock_guard parseLock(parseMutex_);
  std::shared_ptr<const std::string> text;
  std::shared_ptr<const std::vector<int32_t>> lineNumbers;
  uint64_t current = 0;
  {
    std::lock_guard lock(mutex_);
    text = script_;
    lineNumbers = lineNumbers_;
    current = scriptVersion_.load();
  }
  std::shared_ptr<const ParsedScript> parsed = parsed_.lock();
  if (!parsed || parsedVersion_ != current) {
    parsed = std::make_shared<const ParsedScript>(ParseScript(*text, *lineNumbers));
    parsed_ = parsed;
    parsedVersion_ = current;
  }
  version = current;
  return parsed;
}
bool ControlsSnapshot::Endless() const { return endless_; }
std::string ControlsSnapshot::LoopCountText() const {
  std::lock_guard lock(mutex_);
  return loopCount_;
}
void ControlsSnapshot::ShowCountdown(const std::string& text) {
  std::lock_guard lock(mutex_);
  countdown_ = text;
}
std::string ControlsSnapshot::Countdown() const {
  std::lock_guard lock(mutex_);
  return countdown_;
}

}  // namespace vorrel
