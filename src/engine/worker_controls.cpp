#include "engine/worker_controls.h"

namespace vorrel {

void ControlsSnapshot::SetScriptText(std::string text) {
  std::lock_guard lock(mutex_);
  script_ = std::move(text);
}
void ControlsSnapshot::SetEndless(bool endless) {
  std::lock_guard lock(mutex_);
  endless_ = endless;
}
void ControlsSnapshot::SetLoopCountText(std::string text) {
  std::lock_guard lock(mutex_);
  loopCount_ = std::move(text);
}
std::string ControlsSnapshot::ScriptText() const {
  std::lock_guard lock(mutex_);
  return script_;
}
bool ControlsSnapshot::Endless() const {
  std::lock_guard lock(mutex_);
  return endless_;
}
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
