// The main window as a table: one row per control, places at 96 DPI
// relative to the row's parent (a page shares its tab control's origin).
#include "ui/main_window/main_window_layout.h"

#include <array>

namespace vorrel {
namespace {

using K = ControlKind;

// How the rows follow the window when it grows (see Anchors): the tab
// control and its pages fill it; on "主窗口" the action area takes the
// width and the upper half of the height, the log the width and the lower
// half, and the buttons beside the action area keep their distance from
// the right edge (the log's button stays level with the action area's
// bottom); on "多线程窗口" the list takes the width and the height, and
// the group with its buttons keeps to the right edge; the schedule strip
// keeps to the bottom.
constexpr Anchors kFill{0, 0, 100, 100};
constexpr Anchors kUpperHalf{0, 0, 100, 50};
constexpr Anchors kLowerHalf{0, 50, 100, 100};
constexpr Anchors kAtRight{100, 0, 100, 0};
constexpr Anchors kAtRightMiddle{100, 50, 100, 50};
constexpr Anchors kAtRightFullHeight{100, 0, 100, 100};
constexpr Anchors kAtBottom{0, 100, 0, 100};

// Aligned by hand, one control a row, as a table reads.
// clang-format off
constexpr LayoutRow kRows[] = {
    // id                      name                       kind           parent            place                   text                         flags, anchors
    {kTabs,                    "高级选择夹1",             K::kTab,       0,                {2, 5, 722, 495},       "",  kNoFlags, kFill},
    {kPageMain,                "主窗口",                  K::kPage,      kTabs,            {0, 0, 722, 495},       "主窗口",  kNoFlags, kFill},
    {kPageTargets,             "多线程窗口",              K::kPage,      kTabs,            {0, 0, 722, 495},       "多线程窗口",  kNoFlags, kFill},
    {kPageTest,                "测试",                    K::kPage,      kTabs,            {0, 0, 722, 495},       "测试",  kNeverShown, kFill},

    {kScriptGroup,             "分组框_动作列表区",       K::kGroup,     kPageMain,        {225, 34, 408, 336},    "动作列表(右键保存脚本)",  kNoFlags, kUpperHalf},
    {kActionArea,              "编辑框_动作区",           K::kMemo,      kScriptGroup,     {7, 16, 392, 312},      "",  kNoFlags, kFill},
    {kOpenScriptButton,        "按钮_打开脚本",           K::kButton,    kPageMain,        {643, 71, 64, 24},      "打开脚本",  kNoFlags, kAtRight},
    {kSaveScriptButton,        "按钮_保存脚本",           K::kButton,    kPageMain,        {643, 119, 64, 24},     "保存脚本",  kNoFlags, kAtRight},
    {kClearScriptButton,       "按钮_清空脚本",           K::kButton,    kPageMain,        {643, 167, 64, 24},     "清空脚本",  kNoFlags, kAtRight},
    {kActionCountLabel,        "标签5",                   K::kLabel,     kPageMain,        {644, 207, 66, 24},     "数量：0",  kNoFlags, kAtRight},

    {kActionPanel,             "分组框_动作面板",         K::kGroup,     kPageMain,        {17, 34, 200, 200},     "动作面板"},
    {kMouseEditorButton,       "鼠标动作",                K::kButton,    kActionPanel,     {8, 22, 183, 25},       "加入鼠标动作"},
    {kKeyboardEditorButton,    "键盘动作",                K::kButton,    kActionPanel,     {8, 57, 183, 25},       "加入键盘动作"},
    // Two to a row: each finder beside the other, the delay beside the flow.
    {kFindImageEditorButton,   "找图动作",                K::kButton,    kActionPanel,     {8, 92, 89, 25},        "加入找图动作"},
    {kFindColourEditorButton,  "找色动作",                K::kButton,    kActionPanel,     {102, 92, 89, 25},      "加入找色动作"},
    {kDelayEditorButton,       "延时动作",                K::kButton,    kActionPanel,     {8, 129, 89, 25},       "加入延时动作"},
    {kFlowEditorButton,        "流程动作",                K::kButton,    kActionPanel,     {102, 129, 89, 25},     "加入流程动作"},
    {kLoopCountLabel,          "标签_循环次数",           K::kLabel,     kActionPanel,     {8, 167, 48, 20},       "循环次数",  kLevel},
    {kLoopCountEdit,           "编辑框_循环次数",         K::kEdit,      kActionPanel,     {62, 167, 53, 20},      "1"},
    {kEndlessCheck,            "选择框1",                 K::kCheckBox,  kActionPanel,     {122, 166, 70, 24},     "无限次数"},

    {kHotkeyGroup,             "分组框_热键设置",         K::kGroup,     kPageMain,        {17, 242, 200, 129},    "快捷键"},
    {kStartButton,             "按钮_开始",               K::kButton,    kHotkeyGroup,     {8, 16, 40, 25},        "开始"},
    {kPauseButton,             "按钮_暂停",               K::kButton,    kHotkeyGroup,     {8, 43, 40, 25},        "暂停"},
    {kResumeButton,            "按钮_恢复",               K::kButton,    kHotkeyGroup,     {8, 70, 40, 25},        "恢复"},
    {kExitButton,              "按钮_退出",               K::kButton,    kHotkeyGroup,     {8, 97, 40, 25},        "退出"},
    {kStartHotkeyBox,          "热键框_开始",             K::kHotkeyBox, kHotkeyGroup,     {53, 18, 101, 20},      ""},
    {kPauseHotkeyBox,          "热键框_暂停",             K::kHotkeyBox, kHotkeyGroup,     {53, 45, 101, 20},      ""},
    {kResumeHotkeyBox,         "热键框_恢复",             K::kHotkeyBox, kHotkeyGroup,     {53, 72, 101, 20},      ""},
    {kExitHotkeyBox,           "热键框_退出",             K::kHotkeyBox, kHotkeyGroup,     {53, 99, 101, 20},      ""},
    {kScheduleButton,          "按钮_定时执行",           K::kButton,    kHotkeyGroup,     {161, 16, 30, 25},      "定"},

    {kLogGroup,                "分组框_运行日志",         K::kGroup,     kPageMain,        {17, 373, 691, 118},    "运行日志(双击清空)",  kNoFlags, kLowerHalf},
    {kLogList,                 "超级列表框_日志",         K::kReport,    kLogGroup,        {8, 16, 540, 95},       "",  kVirtualList | kFullRowSelect | kManyRows, kFill},
    {kClearLogButton,          "按钮_清空日志",           K::kButton,    kPageMain,        {643, 340, 64, 24},     "清空日志",  kNoFlags, kAtRightMiddle},
    {kCountdownLabel,          "标签_倒计时",             K::kLabel,     kPageMain,        {644, 285, 64, 21},     "",  kNoFlags, kAtRightMiddle},
    // Beside the log: whose rows it shows, every window's ("全部") or one's;
    // it keeps to the log's right edge.
    {kLogFilterLabel,          "标签_日志窗口",           K::kLabel,     kLogGroup,        {556, 16, 127, 20},     "只看窗口：",  kNoFlags, kAtRight},
    {kLogFilterBox,            "组合框_日志窗口",         K::kComboList, kLogGroup,        {556, 38, 127, 24},     "",  kNoFlags, kAtRight},

    {kTargetList,              "超级列表框_多窗口句柄",   K::kReport,    kPageTargets,     {8, 34, 464, 419},      "",  kFullRowSelect | kManyRows, kFill},
    // Below the list it acts on: the selected row leads, the others follow;
    // they keep to the bottom as the list grows.
    {kSyncButton,              "按钮_同步操作",           K::kButton,    kPageTargets,     {8, 459, 96, 30},       "同步操作",  kNoFlags, kAtBottom},
    {kProportionalCheck,       "选择框_按比例点击",       K::kCheckBox,  kPageTargets,     {114, 462, 120, 24},    "按比例点击",  kNoFlags, kAtBottom},
    {kTargetGroup,             "分组框1",                 K::kGroup,     kPageTargets,     {481, 34, 230, 455},    "获取窗口标识符",  kNoFlags, kAtRightFullHeight},
    {kKeywordLabel,            "标签1",                   K::kLabel,     kTargetGroup,     {10, 37, 72, 24},       "窗口关键字：",  kLevel},
    {kKeywordEdit,             "编辑框_窗口关键字",       K::kEdit,      kTargetGroup,     {83, 37, 135, 24},      ""},
    {kFindWindowsButton,       "按钮_查找窗口",           K::kButton,    kTargetGroup,     {8, 87, 212, 32},       "根据关键字查找窗口标识符"},
    {kClearTargetsButton,      "按钮_清空窗口数据",       K::kButton,    kTargetGroup,     {8, 138, 212, 32},      "清空左侧的窗口标识符数据"},
    // "定位" beside it: both act on the selected rows, and the group has no
    // free row of its own left.
    {kDeleteTargetButton,      "按钮_删除选中窗口项",     K::kButton,    kTargetGroup,     {8, 189, 100, 32},      "删除选中窗口项"},
    {kLocateButton,            "按钮_定位",               K::kButton,    kTargetGroup,     {120, 189, 100, 32},    "定位"},
    {kTargetCountLabel,        "标签_窗口句柄数量",       K::kLabel,     kTargetGroup,     {10, 240, 128, 24},     "数据量：0"},
    {kHideSelectedButton,      "按钮_隐藏选中窗口",       K::kButton,    kTargetGroup,     {8, 284, 100, 32},      "隐藏选中窗口"},
    {kShowSelectedButton,      "按钮_显示选中窗口",       K::kButton,    kTargetGroup,     {120, 284, 100, 32},    "显示选中窗口"},
    {kHideAllButton,           "按钮_隐藏所有窗口",       K::kButton,    kTargetGroup,     {8, 332, 100, 32},      "隐藏所有窗口"},
    {kShowAllButton,           "按钮_显示所有窗口",       K::kButton,    kTargetGroup,     {120, 332, 100, 32},    "显示所有窗口"},
    // The crosshair picker: kept where users can reach it, below the six
    // buttons of the group, rather than on the page that is never shown. Its
    // label breaks its three lines itself, each with room to spare, so no
    // font wraps a last character onto a line of its own.
    {kPickerPicture,           "图片框1",                 K::kPicture,   kTargetGroup,     {8, 380, 40, 37},       "",  kNotifyClicks},
    {kPickerLabel,             "标签2",                   K::kLabel,     kTargetGroup,     {52, 376, 174, 64},     "拖动光圈到需要执行按键的\r\n窗口或位置松开鼠标，\r\n获取窗口标识符"},
    // Each row's own values ({参数1} to {参数9}): the button opens the
    // list's right-click menu (编辑参数, 导入参数, 导出参数) beside the count.
    {kValuesButton,            "按钮_参数",               K::kButton,    kTargetGroup,     {140, 238, 80, 26},     "参数…"},

    {kClassNameLabel,          "标签_窗口类名",           K::kLabel,     kPageTest,        {10, 37, 72, 24},       "窗口类名：",  kLevel},
    {kClassNameEdit,           "编辑框_窗口类名",         K::kEdit,      kPageTest,        {83, 37, 135, 24},      ""},
    {kTestLabel4,              "标签4",                   K::kLabel,     kPageTest,        {230, 37, 100, 24},     "",  kLevel},
    {kEditActionButton,        "按钮_编辑动作",           K::kButton,    kPageTest,        {8, 80, 100, 32},       "编辑动作"},
    {kTestActionButton,        "按钮_测试动作",           K::kButton,    kPageTest,        {8, 120, 100, 32},      "测试动作"},
    {kMoveUpButton,            "按钮_上移",               K::kButton,    kPageTest,        {8, 160, 100, 32},      "↑上移↑"},
    {kMoveDownButton,          "按钮_下移",               K::kButton,    kPageTest,        {8, 200, 100, 32},      "↓下移↓"},
    {kDeleteActionButton,      "按钮_删除动作",           K::kButton,    kPageTest,        {8, 240, 100, 32},      "删除动作"},
    {kStartThreadsButton,      "按钮_开始执行多线程",     K::kButton,    kPageTest,        {8, 280, 100, 32},      "开始执行多线程"},
    {kTestActionList,          "超级列表框动作区",        K::kReport,    kPageTest,        {120, 80, 400, 400},    "",  kFullRowSelect},

    {kScheduleCheck,           "选择框2",                 K::kCheckBox,  0,                {20, 513, 84, 24},      "定时任务：",  kNoFlags, kAtBottom},
    {kStartHourEdit,           "编辑框_开始时",           K::kEdit,      0,                {106, 514, 28, 21},     "0",  kNoFlags, kAtBottom},
    {kHourLabel,               "透明标签_时",             K::kLabel,     0,                {138, 514, 16, 21},     "时",  kLevel, kAtBottom},
    {kStartMinuteEdit,         "编辑框_开始分",           K::kEdit,      0,                {158, 514, 28, 21},     "0",  kNoFlags, kAtBottom},
    {kMinuteLabel,             "透明标签_分",             K::kLabel,     0,                {190, 514, 16, 21},     "分",  kLevel, kAtBottom},
    {kStartSecondEdit,         "编辑框_开始秒",           K::kEdit,      0,                {210, 514, 28, 21},     "0",  kNoFlags, kAtBottom},
    {kSecondLabel,             "透明标签_秒",             K::kLabel,     0,                {242, 514, 16, 21},     "秒",  kLevel, kAtBottom},
    {kScheduleCountdownLabel,  "透明标签3",               K::kLabel,     0,                {266, 512, 270, 24},    "",  kNoFlags, kAtBottom},
};
// clang-format on

constexpr LayoutColumn kColumns[] = {
    // The time column is 20 pixels wider than designed, so a full time
    // is not cut off; the message column gives them up and the two fill
    // the list beside its scroll bar.
    {kLogList, "时间", 180, "2026年12月28日22时58分58秒"},
    {kLogList, "日志", 339, {}, true},
    // Together the 443 pixels inside the list beside its scroll bar; the
    // values and then the title give way when a font needs more for the
    // others. The handle column holds any handle of a 32-bit system's
    // range; what each window of a run is doing follows, the line column
    // wide enough for the longest kind word.
    {kTargetList, "ID", 28, "88"},
    {kTargetList, "窗口标题", 88, {}, true},
    {kTargetList, "窗口标识符", 79, "4294967295"},
    {kTargetList, "参数", 38, {}, true},
    {kTargetList, "状态", 50, "运行中"},
    {kTargetList, "次数", 56, "99/100"},
    {kTargetList, "当前行", 104, "88 鼠标左键单击"},
};

constexpr MenuRow kMenus[] = {
    {kScriptMenu, 0, "脚本"},
    {kOpenScriptItem, kScriptMenu, "打开脚本"},
    {kSaveScriptItem, kScriptMenu, "保存脚本"},
    {kRecordItem, kScriptMenu, "录制动作"},
    {kStopRunItem, kScriptMenu, "停止运行"},
    {kHelpMenu, 0, "帮助"},
    {kInstructionsItem, kHelpMenu, "操作说明"},
    {kVideoTutorialItem, kHelpMenu, "视频教程"},
    {kContactMenu, 0, "联系"},
    {kContactItem, kContactMenu, "联系方式"},
    {kUpdateLogItem, kContactMenu, "更新记录"},
    {kDisclaimerItem, kContactMenu, "免责声明"},
    {kMinimiseMenu, 0, "最小化"},
    {kMinimiseToTrayItem, kMinimiseMenu, "最小化到右下角"},
};

constexpr MenuRow kLogMenuRows[] = {
    {kCopyLogItem, kLogMenu, "复制所选行\tCtrl+C"},
    {kSaveLogItem, kLogMenu, "保存日志…"},
};

constexpr MenuRow kTrayMenuRows[] = {
    {kStopRunItem, kTrayMenu, "停止运行"},
    {kSyncItem, kTrayMenu, "同步操作"},
    {kTrayExitItem, kTrayMenu, "退出"},
};

constexpr std::array<int, 2> kShownPages = {kPageMain, kPageTargets};

}  // namespace

std::span<const LayoutRow> MainLayout() { return kRows; }
std::span<const LayoutColumn> MainColumns() { return kColumns; }
std::span<const MenuRow> MainMenus() { return kMenus; }
std::span<const MenuRow> LogMenu() { return kLogMenuRows; }
std::span<const MenuRow> TrayMenu() { return kTrayMenuRows; }
std::span<const int> ShownPages() { return kShownPages; }

}  // namespace vorrel
