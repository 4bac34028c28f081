// The find-colour editor "编辑找色动作" as a table: the points picked on the
// frozen screen in a list beside what can be done with them, the area, the
// click and what follows the search.
#include "ui/editors/editor_layouts.h"

namespace vorrel {
namespace {

using K = ControlKind;

// clang-format off
constexpr LayoutRow kRows[] = {
    // id                    name                  kind          parent             place                 text          flags
    {kColourPickButton,      "按钮_截屏取色",      K::kButton,   0,                 {13, 12, 150, 30},    "截屏取色"},
    {kColourPointList,       "超级列表框_点",      K::kReport,   0,                 {13, 50, 330, 170},   "",           kFullRowSelect},
    {kColourRemoveButton,    "按钮_删除点",        K::kButton,   0,                 {353, 50, 131, 28},   "删除所选点"},
    {kColourToleranceCaption,"标签_容差",          K::kLabel,    0,                 {353, 90, 44, 22},    "容差：",     kLevel},
    {kColourToleranceEdit,   "编辑框_容差",        K::kEdit,     0,                 {399, 90, 85, 22},    ""},
    {kColourToleranceButton, "按钮_设容差",        K::kButton,   0,                 {353, 120, 131, 28},  "设给所选点"},
    {kColourToleranceNote,   "标签_容差说明",      K::kLabel,    0,                 {353, 156, 131, 56},  "容差：六位十六进制，\r\n如 101010；空着为\r\n精确。新点也用它。"},
    {kColourAreaCaption,     "标签_范围",          K::kLabel,    0,                 {13, 232, 66, 22},    "找色范围：", kLevel},
    {kColourAreaEdit,        "编辑框_范围",        K::kEdit,     0,                 {81, 232, 160, 22},   "0,0,9999,9999"},
    {kColourAreaNote,        "标签_范围说明",      K::kLabel,    0,                 {247, 232, 237, 22},  "左,上,右,下（窗口内的坐标）", kLevel},
    {kColourClickGroup,      "分组框_点击",        K::kGroup,    0,                 {13, 262, 471, 48},   "找到后执行"},
    {kColourLeftClick,       "单选框_左键单击",    K::kRadio,    kColourClickGroup, {10, 18, 90, 22},     "左键单击",   kGroupStart},
    {kColourLeftDouble,      "单选框_左键双击",    K::kRadio,    kColourClickGroup, {125, 18, 90, 22},    "左键双击"},
    {kColourRightClick,      "单选框_右键单击",    K::kRadio,    kColourClickGroup, {240, 18, 90, 22},    "右键单击"},
    {kColourNoClick,         "单选框_不点击",      K::kRadio,    kColourClickGroup, {355, 18, 90, 22},    "不点击"},
    {kColourWaitCaption,     "标签_等待",          K::kLabel,    0,                 {13, 320, 66, 22},    "等待毫秒：", kLevel | kGroupStart},
    {kColourWaitEdit,        "编辑框_等待",        K::kEdit,     0,                 {81, 320, 128, 22},   "",           kNumberOnly},
    {kColourWaitNote,        "标签_等待说明",      K::kLabel,    0,                 {215, 320, 269, 22},  "空着：只找一次；找到或等满就往下走", kLevel},
    {kColourFoundCaption,    "标签_找到后",        K::kLabel,    0,                 {13, 348, 66, 22},    "找到后：",   kLevel},
    {kColourFoundEdit,       "编辑框_找到后",      K::kEdit,     0,                 {81, 348, 128, 22},   ""},
    {kColourFoundMenu,       "按钮_找到后标签",    K::kButton,   0,                 {211, 348, 26, 22},   "..."},
    {kColourNotFoundCaption, "标签_没找到",        K::kLabel,    0,                 {252, 348, 60, 22},   "没找到：",   kLevel},
    {kColourNotFoundEdit,    "编辑框_没找到",      K::kEdit,     0,                 {314, 348, 140, 22},  ""},
    {kColourNotFoundMenu,    "按钮_没找到标签",    K::kButton,   0,                 {458, 348, 26, 22},   "..."},
    {kColourHint,            "标签_提示",          K::kLabel,    0,                 {13, 382, 471, 56},   "*小提示：先点“截屏取色”，在冻结的屏幕上单击要找的点，\r\n第一个点就是找到后点击的位置；按住左键拖出找色范围，\r\n范围是窗口内的坐标；右键或 Esc 结束取色。"},
    {kColourOk,              "按钮_确定",          K::kButton,   0,                 {150, 446, 80, 28},   "确定"},
    {kColourCancel,          "按钮_取消",          K::kButton,   0,                 {257, 446, 80, 28},   "取消"},
};
// clang-format on

constexpr LayoutColumn kColumns[] = {
    {kColourPointList, "偏移", 100, "-9999,-9999"},
    {kColourPointList, "颜色", 100, "FFFFFF"},
    {kColourPointList, "容差", 100, "FFFFFF"},
};

constexpr int kClickRadios[] = {kColourLeftClick, kColourLeftDouble, kColourRightClick, kColourNoClick};

}  // namespace

std::span<const LayoutRow> FindColourEditorLayout() { return kRows; }
std::span<const LayoutColumn> FindColourEditorColumns() { return kColumns; }
std::span<const int> ColourClickRadios() { return kClickRadios; }

}  // namespace vorrel
