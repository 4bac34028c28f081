// The recorder window "录制动作": the crosshair picks the window to record
// into, "开始录制" / "停止录制" run the recording, the lines show as they
// come, and "加入脚本" appends them to the action area.
#pragma once

#include <memory>
#include <string>

#include "recorder/recording_session_win32.h"
#include "ui/kit/crosshair_win32.h"
#include "ui/editors/editor_window_win32.h"
#include "ui/recorder/recorder_list.h"
#include "ui/recorder/recorder_window_layout.h"

namespace vorrel {

class RecorderWindow : public EditorWindow {
 public:
  explicit RecorderWindow(EditorHooks& hooks) : EditorWindow(kRecorderWindowDesign, RecorderWindowLayout(), hooks) {}
  ~RecorderWindow() override { Close(); }

  bool Recording() const { return session_ && !view_.ended; }
  HWND Target() const { return target_; }
  // Chooses the window to record into, as a drop of the crosshair does;
  // none of the program's own windows.
  void ChooseTarget(HWND window);
  void StartRecording();
  void StopRecording();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnCreated() override;
  void OnCommand(int id, int code) override;
  void OnDestroyed() override;

 private:
  void Poll();
  void ShowLines();
  void ShowState();
  // Ends the recording and overwrites what it held.
  void DiscardSession();

  std::unique_ptr<RecordingSession> session_;
  RecordingView view_;
  RecordedList list_;
  HWND target_ = nullptr;
  CrosshairPicker picker_;
  std::string refusal_;  // why the last drop chose no window
};

}  // namespace vorrel
