#include "ui/main_window/sync_panel_win32.h"

#include <string>

#include "ui/main_window/main_window_layout.h"
#include "ui/main_window/sync_choice.h"

namespace vorrel {
namespace {

HWND WindowOf(int64_t handle) { return reinterpret_cast<HWND>(static_cast<intptr_t>(handle)); }

}  // namespace

void SyncPanel::Toggle(bool runOn, const std::function<void()>& stopRun, const std::vector<SyncHotkey>& hotkeys) {
  if (IsOn()) {
    Stop();
    return;
  }
  if (runOn) {
    if (!hooks_.askYesNo(std::string(kSyncWhileRunQuestion), std::string(kSyncTitle))) return;
    stopRun();
  }
  Start(hotkeys);
}

void SyncPanel::Start(const std::vector<SyncHotkey>& hotkeys) {
  SyncWindows windows;
  std::string error;
  if (!ChooseSyncWindows(targets_.Rows(), targets_.SelectedRow(), windows, error)) {
    hooks_.showMessage(error, std::string(kSyncTitle), MB_ICONEXCLAMATION);
    return;
  }
  std::vector<HWND> followers;
  for (int64_t w : windows.followers) followers.push_back(WindowOf(w));
  SyncOptions options;
  options.proportional = SendMessageW(controls_[kProportionalCheck], BM_GETCHECK, 0, 0) == BST_CHECKED;
  options.leftOut = hotkeys;
  auto session = std::make_unique<SyncSession>();
  Notifier& notifier = notifier_;
  if (!session->Start(
          WindowOf(windows.leader), followers, options, [&notifier](SyncEnd) { notifier.Notify(kTopicSyncEnded); },
          error)) {
    hooks_.showMessage(error, std::string(kSyncTitle), MB_ICONEXCLAMATION);
    return;
  }
  session_ = std::move(session);
  log_.Append(SyncStartedText(session_->Counts().followers));
  ShowState();
}

void SyncPanel::Stop() {
  if (!session_) return;
  session_->Stop();
  const SyncCounts counts = session_->Counts();
  log_.Append(SyncEndedText(session_->End(), counts.followers));
  if (counts.notBound > 0) log_.Append(SyncNotBoundText(counts.notBound));
  if (counts.fellBehind > 0) log_.Append(SyncFellBehindText(counts.fellBehind));
  session_.reset();
  ShowState();
}

void SyncPanel::OnProportionalChanged() {
  if (session_)
    session_->SetProportional(SendMessageW(controls_[kProportionalCheck], BM_GETCHECK, 0, 0) == BST_CHECKED);
}

void SyncPanel::OnEndedByItself() {
  if (session_ && !session_->IsOn()) Stop();
}

void SyncPanel::ShowState() {
  SetWindowTextUtf8(controls_[kSyncButton], IsOn() ? kStopSyncButtonText : kSyncButtonText);
}

}  // namespace vorrel
