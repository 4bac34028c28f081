#include <windows.h>

#include <commctrl.h>

#include "base/wide_win32.h"
#include "engine/run_worker.h"
#include "targets/window_tree.h"
#include "targets/window_utility.h"
#include "ui/recorder/recorder_window_win32.h"

namespace vorrel {
namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 30;
// How long closing the window waits for a recording to end.
constexpr DWORD kStopLimitMs = 5000;

}  // namespace

void RecorderWindow::OnCreated() {
  Check(kRecorderDelays);
  for (int id : {kRecorderTitleEdit, kRecorderHandleEdit, kRecorderLines}) {
    SendMessageW(Control(id), EM_SETREADONLY, TRUE, 0);
  }
  // A long recording is longer than an edit control's default limit.
  SendMessageW(Control(kRecorderLines), EM_SETLIMITTEXT, 0, 0);
  picker_.Attach(Control(kRecorderPicker), [this](POINT cursor) {
    HWND under = WindowFromPoint(cursor);
    HWND root = under ? GetAncestor(under, GA_ROOT) : nullptr;
    if (!root) return;
    // No window of this program is a target, the main window included.
    if (IsOwnWindow(SystemWindowTree(), reinterpret_cast<intptr_t>(root))) {
      refusal_ = "不能录制本程序自己的窗口，请拖到要录制的窗口上。";
      ShowState();
      return;
    }
    ChooseTarget(root);
  });
  if (target_ && !IsWindow(target_)) target_ = nullptr;
  ChooseTarget(target_);
  list_.Reset();
  ShowLines();
}

void RecorderWindow::OnDestroyed() {
  // Closing the window ends the recording; its hooks go with it, and what
  // it recorded is overwritten.
  DiscardSession();
}

void RecorderWindow::DiscardSession() {
  if (!session_) return;
  KillTimer(Handle(), kPollTimer);
  if (session_->Stop(kStopLimitMs)) {
    session_->WipeLines();
    session_.reset();
  } else {
    // Its worker waits on a program that stopped answering: left to end
    // on its own rather than freed under it.
    session_->WipeLines();
    session_.release();
  }
  WipeStrings(view_.lines);
  view_ = RecordingView();
  list_.Reset();
}

void RecorderWindow::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  switch (id) {
    case kRecorderStart: StartRecording(); break;
    case kRecorderStop: StopRecording(); break;
    case kRecorderAppend:
      // The action area puts the block on a line of its own, as it does
      // an editor's line.
      if (session_ && !Recording() && view_.lineCount > 0) {
        WipedString script = session_->ScriptText();
        AppendLine(script);
        WipeString(script);
      }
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
  if (window && IsOwnWindow(SystemWindowTree(), reinterpret_cast<intptr_t>(window))) window = nullptr;
  refusal_.clear();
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
  DiscardSession();
  SetWindowTextW(Control(kRecorderLines), L"");
  session_ = std::make_unique<RecordingSession>(target_,
                                                SystemRecordingOptions(Checked(kRecorderDelays), kPauseAfterLineMs));
  std::string error;
  if (!session_->Start(error)) {
    session_.reset();
    Prompt("无法开始录制：" + error);
    return;
  }
  refusal_.clear();
  // "开始录制" is disabled below: the focus leaves it first, so that the
  // window never holds a disabled focus that would turn keys into system
  // keys.
  SetFocus(Control(kRecorderStop));
  SetTimer(Handle(), kPollTimer, kPollMs, nullptr);
  ShowLines();
  ShowState();
}

void RecorderWindow::StopRecording() {
  if (!Recording()) return;
  // It ends within a moment (the keys it still holds get decided); the
  // timer shows the end.
  session_->RequestStop();
}

void RecorderWindow::Poll() {
  if (!session_) return;
  session_->Read(list_.NextLine(), view_);
  ShowLines();
  if (view_.ended) {
    KillTimer(Handle(), kPollTimer);
    // "停止录制" is disabled below; the focus leaves it (without bringing
    // the window forward when the user works elsewhere).
    if (GetForegroundWindow() == Handle()) SetFocus(Control(kRecorderStart));
  }
  ShowState();
}

void RecorderWindow::ShowLines() {
  HWND box = Control(kRecorderLines);
  if (!session_) {
    list_.Reset();
    SetWindowTextW(box, L"");
    return;
  }
  RecordedList::Edit edit = list_.Update(view_.lines, view_.finalCount);
  WipeStrings(view_.lines);
  if (!edit.needed) return;
  edit.text.push_back(u'\0');
  SendMessageW(box, EM_SETSEL, edit.from, -1);
  SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(edit.text.data()));
  WipeString(edit.text);
  const int end = GetWindowTextLengthW(box);
  SendMessageW(box, EM_SETSEL, end, end);
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

void RecorderWindow::ShowState() {
  const bool recording = Recording();
  const size_t lines = session_ ? view_.lineCount : 0;
  std::string status = RecorderStatusText(recording, lines, session_ ? view_.end : RecordingEnd::kNone);
  for (const auto& [notice, count] : view_.notices) status += " " + NoticeText(notice, count);
  if (!refusal_.empty()) status = refusal_;
  if (WindowText(Control(kRecorderStatus)) != status) SetWindowTextUtf8(Control(kRecorderStatus), status);
  EnableWindow(Control(kRecorderStart), !recording);
  EnableWindow(Control(kRecorderStop), recording);
  EnableWindow(Control(kRecorderDelays), !recording);
  EnableWindow(Control(kRecorderPicker), !recording);
  EnableWindow(Control(kRecorderAppend), !recording && lines > 0);
}

}  // namespace vorrel
