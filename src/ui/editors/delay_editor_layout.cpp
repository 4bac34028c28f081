// The delay editor "编辑延时动作" as a table.
#include "ui/editors/editor_layouts.h"

namespace vorrel {
namespace {

using K = ControlKind;

constexpr LayoutRow kRows[] = {
    // id                 name                 kind         parent  place                text                                      flags
    {kDelayHint,          "标签1",             K::kLabel,   0,      {23, 26, 240, 24},   "提示：插入倒计时命令，1000毫秒相当于1秒"},
    {kDelayMsRadio,       "单选框_毫秒",       K::kRadio,   0,      {32, 73, 56, 24},    "毫秒：",  kGroupStart},
    {kDelayMsEdit,        "编辑框_延时毫秒",   K::kEdit,    0,      {89, 74, 133, 20},   "1000"},
    {kDelaySecondsRadio,  "单选框_秒",         K::kRadio,   0,      {32, 99, 48, 24},    "秒："},
    {kDelaySecondsEdit,   "编辑框_延时秒",     K::kEdit,    0,      {89, 100, 133, 20},  "10"},
    {kDelayMinutesRadio,  "单选框_分",         K::kRadio,   0,      {32, 125, 48, 24},   "分："},
    {kDelayMinutesEdit,   "编辑框_延时分",     K::kEdit,    0,      {89, 126, 133, 20},  "5"},
    {kDelayHoursRadio,    "单选框_时",         K::kRadio,   0,      {32, 152, 48, 24},   "时："},
    {kDelayHoursEdit,     "编辑框_延时时",     K::kEdit,    0,      {89, 153, 133, 20},  "1"},
    {kDelayOk,            "按钮添加延时",      K::kButton,  0,      {72, 206, 50, 25},   "确定",  kGroupStart},
    {kDelayCancel,        "按钮取消",          K::kButton,  0,      {146, 206, 60, 25},  "取消"},
};

constexpr int kUnitRadios[] = {kDelayMsRadio, kDelaySecondsRadio, kDelayMinutesRadio, kDelayHoursRadio};
constexpr int kAmountEdits[] = {kDelayMsEdit, kDelaySecondsEdit, kDelayMinutesEdit, kDelayHoursEdit};

}  // namespace

std::span<const LayoutRow> DelayEditorLayout() { return kRows; }
std::span<const int> DelayUnitRadios() { return kUnitRadios; }
std::span<const int> DelayAmountEdits() { return kAmountEdits; }

}  // namespace vorrel
