// The recorder window "录制动作": its controls as data, and the texts it
// shows and hands on, portable so they are tested without a window system.
#pragma once

#include <span>
#include <string>

#include "recorder/recording_end.h"
#include "ui/editors/editor_layouts.h"

namespace vorrel {

enum RecorderWindowId : int {
  kRecorderPicker = 3401,
  kRecorderHint,
  kRecorderTitleCaption,
  kRecorderTitleEdit,
  kRecorderHandleCaption,
  kRecorderHandleEdit,
  kRecorderStart,
  kRecorderStop,
  kRecorderDelays,
  kRecorderStatus,
  kRecorderLines,
  kRecorderAppend,
  kRecorderClose,
};

inline constexpr EditorWindowDesign kRecorderWindowDesign{"录制动作", 422, 426};

std::span<const LayoutRow> RecorderWindowLayout();

// "正在录制…已录 N 行" while recording, then "录制已停止，共 N 行", or
// "未在录制" before anything was recorded; how it ended, when it was
// interrupted or its window closed.
std::string RecorderStatusText(bool recording, size_t lines, RecordingEnd end = RecordingEnd::kNone);

}  // namespace vorrel
