#include <windows.h>

#include <commctrl.h>

#include "base/wide_win32.h"
#include "engine/run_worker.h"
#include "ui/recorder_window.h"

namespace vorrel {
namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 30;

}  // namespace

void RecorderWindow::OnCreated() {
  Check(kRecorderDelays);
  for (int id : {kRecorderTitleEdit, kRecorderHandleEdit, kRecorderLines}) {
    SendMessageW(Control(id), EM_SETREADONLY, TRUE, 0);
  }
  picker_.Attach(Control(kRecorderPicker), [this](POINT cursor) {
    HWND under = WindowFromPoint(cursor);
    HWND root = under ? GetAncestor(under, GA_ROOT) : nullptr;
    // The recorder's own window is no target.
    if (root && root != Handle()) ChooseTarget(root);
  });
  if (target_ && !IsWindow(target_)) target_ = nullptr;
  ChooseTarget(target_);
  ShowLines();
}

void RecorderWindow::OnDestroyed() {
  // Closing the window ends the recording; its hooks go with it.
  if (session_) session_->Stop();
  session_.reset();
}

void RecorderWindow::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  switch (id) {
    case kRecorderStart: StartRecording(); break;
    case kRecorderStop: StopRecording(); break;
    case kRecorderAppend:
      // The action area puts the block on a line of its own, as it does
      // an editor's line.
      if (session_ && !session_->Lines().empty()) AppendLine(session_->ScriptText());
      break;
    case kRecorderClose: Close(); break;
    default: break;
  }
}

LRESULT RecorderWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kPollTimer) {
    Poll();
    return 0;
  }
  return EditorWindow::HandleMessage(msg, wParam, lParam);
}

void RecorderWindow::ChooseTarget(HWND window) {
  if (Recording()) return;  // the target stays while it is recorded
  target_ = window;
  SetWindowTextUtf8(Control(kRecorderTitleEdit), window ? WindowText(window) : "");
  SetWindowTextUtf8(Control(kRecorderHandleEdit),
                    window ? std::to_string(reinterpret_cast<intptr_t>(window)) : std::string());
  ShowState();
}

void RecorderWindow::StartRecording() {
  if (Recording()) return;
  if (!target_ || !IsWindow(target_)) {
    Prompt("请先拖动光圈到要录制的窗口上");
    return;
  }
  session_ = std::make_unique<RecordingSession>(target_,
                                                SystemRecordingOptions(Checked(kRecorderDelays), kPauseAfterLineMs));
  std::string error;
  if (!session_->Start(error)) {
    session_.reset();
    Prompt(CannotStartRecordingText(error));
    return;
  }
  notices_.clear();
  SetTimer(Handle(), kPollTimer, kPollMs, nullptr);
  ShowLines();
  ShowState();
}

void RecorderWindow::StopRecording() {
  if (!Recording()) return;
  KillTimer(Handle(), kPollTimer);
  session_->Stop();
  Poll();  // what came in before the hooks went
  ShowState();
}

void RecorderWindow::Poll() {
  if (!session_) return;
  if (session_->Poll()) ShowLines();
  for (RecordingNotice notice : session_->TakeNotices()) notices_ += NoticeText(notice);
  if (Recording() && session_->TargetGone()) {
    StopRecording();
    notices_ += kRecordedWindowClosedText;
  }
  ShowState();
}

void RecorderWindow::ShowLines() {
  std::string text;
  if (session_) text = session_->ScriptText();
  HWND box = Control(kRecorderLines);
  SetWindowTextUtf8(box, text);
  const int end = GetWindowTextLengthW(box);
  SendMessageW(box, EM_SETSEL, end, end);
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

void RecorderWindow::ShowState() {
  const bool recording = Recording();
  const size_t lines = session_ ? session_->Lines().size() : 0;
  const std::string status = RecorderStatusText(recording, lines) + (notices_.empty() ? "" : " " + notices_);
  if (WindowText(Control(kRecorderStatus)) != status) SetWindowTextUtf8(Control(kRecorderStatus), status);
  EnableWindow(Control(kRecorderStart), !recording);
  EnableWindow(Control(kRecorderStop), recording);
  EnableWindow(Control(kRecorderDelays), !recording);
  EnableWindow(Control(kRecorderPicker), !recording);
  EnableWindow(Control(kRecorderAppend), !recording && lines > 0);
}

}  // namespace vorrel
