// The recorder window "录制动作" as a table.
#include "ui/recorder/recorder_window_layout.h"

namespace vorrel {
namespace {

using K = ControlKind;

constexpr LayoutRow kRows[] = {
    // id                  name                 kind          parent  place                 text                                  flags
    {kRecorderPicker, "图片框_靶标", K::kPicture, 0, {16, 13, 40, 37}, ""},
    {kRecorderHint, "标签_提示", K::kLabel, 0, {62, 21, 330, 20}, "拖动光圈到要录制的窗口上,松开鼠标"},
    {kRecorderTitleCaption, "标签_窗口标题", K::kLabel, 0, {16, 60, 72, 20}, "窗口标题：", kLevel},
    {kRecorderTitleEdit, "编辑框_窗口标题", K::kEdit, 0, {90, 60, 300, 20}, ""},
    {kRecorderHandleCaption, "标签_窗口句柄", K::kLabel, 0, {16, 86, 72, 20}, "窗口句柄：", kLevel},
    {kRecorderHandleEdit, "编辑框_窗口句柄", K::kEdit, 0, {90, 86, 120, 20}, ""},
    {kRecorderStart, "按钮_开始录制", K::kButton, 0, {16, 118, 80, 25}, "开始录制"},
    {kRecorderStop, "按钮_停止录制", K::kButton, 0, {106, 118, 80, 25}, "停止录制"},
    {kRecorderDelays, "选择框_录制延时", K::kCheckBox, 0, {204, 120, 90, 20}, "录制延时"},
    {kRecorderStatus, "标签_录制状态", K::kLabel, 0, {16, 150, 374, 34}, "未在录制"},
    {kRecorderLines, "编辑框_录制结果", K::kMemo, 0, {16, 188, 374, 158}, ""},
    {kRecorderAppend, "按钮_加入脚本", K::kButton, 0, {16, 356, 80, 25}, "加入脚本"},
    {kRecorderClose, "按钮_关闭", K::kButton, 0, {310, 356, 80, 25}, "关闭"},
};

}  // namespace

std::span<const LayoutRow> RecorderWindowLayout() { return kRows; }

std::string RecorderStatusText(bool recording, size_t lines, RecordingEnd end) {
  const std::string count = std::to_string(lines);
  if (Interrupted(end)) return RecordingEndText(end) + "已录的 " + count + " 行在下面。";
  if (recording) return "正在录制…已录 " + count + " 行";
  const std::string stopped = lines ? "录制已停止，共 " + count + " 行" : "未在录制";
  return end == RecordingEnd::kTargetGone ? stopped + " " + RecordingEndText(end) : stopped;
}

}  // namespace vorrel
