// The keyboard editor "编辑键盘动作" as a table: all radio buttons sit on the
// window and form one group with the boxes between them. Two radio buttons
// end a pixel or two before the box beside them, so no control paints over
// its neighbour.
#include "ui/editors/editor_layouts.h"

namespace vorrel {
namespace {

using K = ControlKind;

constexpr LayoutRow kRows[] = {
    // id                  name                    kind         parent  place                 text                                flags
    {kKeyHint,             "标签1",                K::kLabel,   0,      {32, 14, 384, 40},    "先选择对应的功能，然后鼠标点击右边编辑框,按下对应键盘设置键值\r\n\r\n若是组合按键请设置至少2个编辑框按键值。"},
    {kKeySingleRadio,      "单选框_模拟单个按键",  K::kRadio,   0,      {56, 63, 104, 24},    "模拟单个按键：",  kGroupStart},
    {kKeyBox6,             "编辑框_键6",           K::kEdit,    0,      {166, 65, 58, 20},    ""},
    {kKeyCountCaption,     "标签4",                K::kLabel,   0,      {233, 65, 60, 20},    "按键次数：",  kLevel},
    {kKeyCountEdit,        "编辑框_键7",           K::kEdit,    0,      {296, 65, 64, 20},    "1"},
    {kKeyComboRadio,       "单选框_模拟组合按键",  K::kRadio,   0,      {56, 100, 104, 24},   "模拟组合按键："},
    {kKeyBox1,             "编辑框_键1",           K::kEdit,    0,      {166, 101, 58, 20},   ""},
    {kKeyBox2,             "编辑框_键2",           K::kEdit,    0,      {228, 101, 64, 20},   ""},
    {kKeyBox3,             "编辑框_键3",           K::kEdit,    0,      {296, 101, 64, 20},   ""},
    {kKeyDownRadio,        "单选框_键盘按键按住",  K::kRadio,   0,      {56, 134, 110, 24},   "键盘按键按住："},
    {kKeyBox4,             "编辑框_键4",           K::kEdit,    0,      {166, 134, 50, 20},   ""},
    {kKeyUpRadio,          "单选框_按键松开",      K::kRadio,   0,      {222, 134, 79, 24},   "按键松开："},
    {kKeyBox5,             "编辑框_键5",           K::kEdit,    0,      {301, 134, 58, 20},   ""},
    {kKeyCharactersRadio,  "单选框_模拟输入字符",  K::kRadio,   0,      {56, 169, 104, 24},   "模拟输入字符："},
    {kKeyCharactersEdit,   "编辑框_输入的字符",    K::kEdit,    0,      {166, 171, 194, 20},  ""},
    {kKeyTextRadio,        "单选框_模拟输入文本",  K::kRadio,   0,      {56, 204, 104, 24},   "模拟输入文本："},
    {kKeyTextEdit,         "编辑框_输入的文本",    K::kEdit,    0,      {166, 206, 194, 20},  ""},
    {kKeyOk,               "按钮添加键盘",         K::kButton,  0,      {121, 254, 60, 25},   "确定",  kGroupStart},
    {kKeyCancel,           "按钮取消",             K::kButton,  0,      {241, 254, 60, 25},   "取消"},
};

// In KeyboardKind order, which is the order "确定" tests them in.
constexpr int kKindRadios[] = {kKeySingleRadio, kKeyComboRadio, kKeyCharactersRadio,
                               kKeyTextRadio,   kKeyDownRadio,  kKeyUpRadio};
constexpr int kKeyBoxes[] = {kKeyBox1, kKeyBox2, kKeyBox3, kKeyBox4, kKeyBox5, kKeyBox6};

}  // namespace

std::span<const LayoutRow> KeyboardEditorLayout() { return kRows; }
std::span<const int> KeyboardKindRadios() { return kKindRadios; }
std::span<const int> KeyboardKeyBoxes() { return kKeyBoxes; }

}  // namespace vorrel
