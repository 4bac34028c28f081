// The flow editor "编辑流程动作" as a table: a label, or a jump with its
// count.
#include "ui/editors/editor_layouts.h"

namespace vorrel {
namespace {

using K = ControlKind;

// clang-format off
constexpr LayoutRow kRows[] = {
    // id              name               kind         parent  place                text             flags
    {kFlowHint,        "标签1",           K::kLabel,   0,      {16, 12, 340, 40},   "标签标出脚本中的一个位置；跳转回到那个标签往下\r\n执行，写了次数就最多跳那么多次，然后往下走。"},
    {kFlowLabelRadio,  "单选框_标签",     K::kRadio,   0,      {16, 62, 72, 22},    "标签：",        kGroupStart},
    {kFlowLabelEdit,   "编辑框_标签",     K::kEdit,    0,      {90, 62, 200, 22},   ""},
    {kFlowJumpRadio,   "单选框_跳转",     K::kRadio,   0,      {16, 96, 72, 22},    "跳转到："},
    {kFlowJumpEdit,    "编辑框_跳转",     K::kEdit,    0,      {90, 96, 200, 22},   ""},
    {kFlowJumpMenu,    "按钮_跳转标签",   K::kButton,  0,      {294, 96, 26, 22},   "..."},
    {kFlowTimesCaption,"标签_次数",       K::kLabel,   0,      {38, 128, 50, 22},   "次数：",        kLevel},
    {kFlowTimesEdit,   "编辑框_次数",     K::kEdit,    0,      {90, 128, 80, 22},   "",              kNumberOnly},
    {kFlowTimesNote,   "标签_次数说明",   K::kLabel,   0,      {176, 128, 180, 22}, "空着：每次都跳", kLevel},
    {kFlowOk,          "按钮_确定",       K::kButton,  0,      {100, 170, 70, 26},  "确定",          kGroupStart},
    {kFlowCancel,      "按钮_取消",       K::kButton,  0,      {200, 170, 70, 26},  "取消"},
};
// clang-format on

constexpr int kKindRadios[] = {kFlowLabelRadio, kFlowJumpRadio};

}  // namespace

std::span<const LayoutRow> FlowEditorLayout() { return kRows; }
std::span<const int> FlowKindRadios() { return kKindRadios; }

}  // namespace vorrel
