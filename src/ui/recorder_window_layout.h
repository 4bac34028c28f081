// The recorder window "录制动作": its controls as data, and the texts it
// shows and hands on, portable so they are tested without a window system.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/editor_layouts.h"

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
// "未在录制" before anything was recorded.
std::string RecorderStatusText(bool recording, size_t lines);

// What "加入脚本" appends to an action area holding `areaText`: the lines,
// each ending with CR LF, on a line of their own even when the area's last
// line has no line break yet.
std::string TextToAppend(std::string_view areaText, const std::vector<std::string>& lines);

}  // namespace vorrel
