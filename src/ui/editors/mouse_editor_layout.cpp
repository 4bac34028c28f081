// The mouse editor "编辑鼠标动作" as a table; the radio buttons' places are
// relative to their group box. The caption "标签2" is wide enough for its
// eight characters in the message font, and the point box starts where it
// ends (and ends where it was designed to).

#include "ui/editors/editor_layouts.h"

namespace vorrel {
namespace {

using K = ControlKind;

constexpr LayoutRow kRows[] = {
    // id                 name                    kind          parent           place                 text                                flags
    {kMousePicker,        "图片框1",              K::kPicture,  0,               {16, 13, 40, 37},     ""},
    {kMouseHint,          "标签1",                K::kLabel,    0,               {62, 21, 211, 20},    "拖动光圈到需要点击的位置,松开鼠标"},
    {kMousePointCaption,  "标签2",                K::kLabel,    0,               {17, 61, 97, 20},     "需要点击的坐标：",  kLevel},
    {kMousePointEdit,     "编辑框_坐标",          K::kEdit,     0,               {114, 61, 146, 20},   ""},
    {kMouseModeGroup,     "分组框_鼠标模式选择",  K::kGroup,    0,               {16, 100, 248, 231},  "鼠标模式选择"},
    {kMouseLeftClickRadio,     "单选框_左键单击",      K::kRadio,    kMouseModeGroup, {15, 26, 71, 24},     "左键单击",  kGroupStart},
    {kMouseLeftDoubleRadio,    "单选框_左键双击",      K::kRadio,    kMouseModeGroup, {130, 26, 72, 24},    "左键双击"},
    {kMouseRightClickRadio,    "单选框_右键单击",      K::kRadio,    kMouseModeGroup, {15, 59, 72, 24},     "右键单击"},
    {kMouseRightDoubleRadio,   "单选框_右键双击",      K::kRadio,    kMouseModeGroup, {130, 59, 72, 24},    "右键双击"},
    {kMouseWheelDownRadio,     "单选框_中键下滚",      K::kRadio,    kMouseModeGroup, {15, 93, 72, 24},     "中键下滚"},
    {kMouseWheelUpRadio,       "单选框_中键上滚",      K::kRadio,    kMouseModeGroup, {130, 93, 72, 24},    "中键上滚"},
    {kMouseLeftDownRadio,      "单选框_左键按住",      K::kRadio,    kMouseModeGroup, {15, 125, 72, 24},    "左键按住"},
    {kMouseLeftUpRadio,        "单选框_左键松开",      K::kRadio,    kMouseModeGroup, {130, 125, 72, 24},   "左键松开"},
    {kMouseRightDownRadio,     "单选框_右键按住",      K::kRadio,    kMouseModeGroup, {15, 157, 72, 24},    "右键按住"},
    {kMouseRightUpRadio,       "单选框_右键松开",      K::kRadio,    kMouseModeGroup, {130, 157, 72, 24},   "右键松开"},
    {kMouseMoveRadio,          "单选框_鼠标移动",      K::kRadio,    kMouseModeGroup, {15, 189, 72, 24},    "鼠标移动"},
    {kMouseMiddleClickRadio,   "单选框_中键单击",      K::kRadio,    kMouseModeGroup, {130, 189, 72, 24},   "中键单击"},
    {kMouseOk,            "按钮添加鼠标",         K::kButton,   0,               {60, 348, 60, 25},    "确定",  kGroupStart},
    {kMouseCancel,        "按钮取消",             K::kButton,   0,               {156, 348, 60, 25},   "取消"},
};

constexpr int kActionRadios[] = {kMouseLeftClickRadio, kMouseLeftDoubleRadio, kMouseRightClickRadio, kMouseRightDoubleRadio,
                                 kMouseWheelDownRadio, kMouseWheelUpRadio,    kMouseLeftDownRadio,   kMouseLeftUpRadio,
                                 kMouseRightDownRadio, kMouseRightUpRadio,    kMouseMoveRadio,       kMouseMiddleClickRadio};

}  // namespace

std::span<const LayoutRow> MouseEditorLayout() { return kRows; }
std::span<const int> MouseActionRadios() { return kActionRadios; }

}  // namespace vorrel
