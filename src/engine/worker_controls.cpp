#include "engine/worker_controls.h"

namespace vorrel {

void ControlsSnapshot::SetScriptText(std::string text) {
  std::lock_guard lock(mutex_);
  if (text == script_) return;
  script_ = std::move(text);
  ++scriptVersion_;
}
void ControlsSnapshot::SetEndless(bool endless) { endless_ = endless; }
void ControlsSnapshot::SetLoopCountText(std::string text) {
  std::lock_guard lock(mutex_);
  loopCount_ = std::move(text);
}
std::string ControlsSnapshot::ScriptText() const {
  std::lock_guard lock(mutex_);
  return script_;
}
bool ControlsSnapshot::ScriptTextIfChanged(uint64_t& version, std::string& text) const {
  if (scriptVersion_.load() == version) return false;
  std::lock_guard lock(mutex_);
  version = scriptVersion_.load();
  text = script_;
  return true;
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
