// The find-image editor "编辑找图动作" as a table: two radio groups, each in
// its group box.
#include "ui/editors/editor_layouts.h"

namespace vorrel {
namespace {

using K = ControlKind;

// clang-format off
constexpr LayoutRow kRows[] = {
    // id                 name               kind          parent               place                 text            flags
    {kFindPicture,        "图片框1",         K::kPicture,  0,                   {13, 22, 230, 230},   ""},
    {kFindCaptureButton,  "按钮_截图",       K::kButton,   0,                   {252, 23, 232, 32},   "截图"},
    {kFindClickGroup,     "分组框2",         K::kGroup,    0,                   {252, 66, 92, 136},   "找到图执行"},
    {kFindLeftClick,      "单选框_左键单击", K::kRadio,    kFindClickGroup,     {8, 17, 72, 24},      "左键单击",      kGroupStart},
    {kFindLeftDouble,     "单选框_左键双击", K::kRadio,    kFindClickGroup,     {8, 46, 72, 24},      "左键双击"},
    {kFindRightClick,     "单选框_右键单击", K::kRadio,    kFindClickGroup,     {8, 75, 72, 24},      "右键单击"},
    {kFindNoClick,        "单选框_不点击",   K::kRadio,    kFindClickGroup,     {8, 104, 72, 24},     "不点击"},
    {kFindDirectionGroup, "分组框1",         K::kGroup,    0,                   {364, 66, 116, 136},  "找图方向"},
    {kFindDirection0,     "单选框_方向0",    K::kRadio,    kFindDirectionGroup, {8, 17, 96, 24},      "从左上到右下",  kGroupStart},
    {kFindDirection1,     "单选框_方向1",    K::kRadio,    kFindDirectionGroup, {8, 46, 96, 24},      "从左下到右上"},
    {kFindDirection2,     "单选框_方向2",    K::kRadio,    kFindDirectionGroup, {8, 75, 96, 24},      "从右上到左下"},
    {kFindDirection3,     "单选框_方向3",    K::kRadio,    kFindDirectionGroup, {8, 104, 96, 24},     "从右下到左上"},
    {kFindSaveButton,     "按钮_保存图片",   K::kButton,   0,                   {252, 219, 232, 32},  "保存图片",      kGroupStart},
    // What follows the search: how long to keep looking, and the labels to
    // go on at, each with the menu of the script's labels.
    {kFindWaitCaption,    "标签_等待",       K::kLabel,    0,                   {13, 264, 66, 22},    "等待毫秒：",    kLevel},
    {kFindWaitEdit,       "编辑框_等待",     K::kEdit,     0,                   {81, 264, 128, 22},   "",              kNumberOnly},
    {kFindWaitNote,       "标签_等待说明",   K::kLabel,    0,                   {215, 264, 269, 22},  "空着：只找一次；找到或等满就往下走", kLevel},
    {kFindFoundCaption,   "标签_找到后",     K::kLabel,    0,                   {13, 292, 66, 22},    "找到后：",      kLevel},
    {kFindFoundEdit,      "编辑框_找到后",   K::kEdit,     0,                   {81, 292, 128, 22},   ""},
    {kFindFoundMenu,      "按钮_找到后标签", K::kButton,   0,                   {211, 292, 26, 22},   "..."},
    {kFindNotFoundCaption,"标签_没找到",     K::kLabel,    0,                   {252, 292, 60, 22},   "没找到：",      kLevel},
    {kFindNotFoundEdit,   "编辑框_没找到",   K::kEdit,     0,                   {314, 292, 140, 22},  ""},
    {kFindNotFoundMenu,   "按钮_没找到标签", K::kButton,   0,                   {458, 292, 26, 22},   "..."},
    // Three lines broken at their commas, each with room to spare: broken
    // only where the width ran out, the first line left a character or two
    // alone on the next in a slightly wider font.
    {kFindHint,           "标签1",           K::kLabel,    0,                   {13, 326, 467, 56},   "*小提示，截图尽量截要点击的目标中间部分，截图完了，\r\n需要保存图片才能添加到脚本中。图片保存为.bmp格式；\r\n找图也能识别.png和.jpg格式的图片。"},
};
// clang-format on

constexpr int kClickRadios[] = {kFindLeftClick, kFindLeftDouble, kFindRightClick, kFindNoClick};
constexpr int kDirectionRadios[] = {kFindDirection0, kFindDirection1, kFindDirection2, kFindDirection3};

}  // namespace

std::span<const LayoutRow> FindImageEditorLayout() { return kRows; }
std::span<const int> ClickWordRadios() { return kClickRadios; }
std::span<const int> DirectionRadios() { return kDirectionRadios; }

}  // namespace vorrel
