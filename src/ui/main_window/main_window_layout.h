// The main window's controls, columns and menus as data.
#pragma once

#include <span>
#include <string_view>

#include "ui/kit/layout.h"
#include "vorrel_version.h"

namespace vorrel {

// Control and menu ids; each is also the Win32 id of its control or item.
enum MainId : int {
  kMainNone = 0,
  kTabs = 1001,
  kPageMain,
  kPageTargets,
  kPageTest,

  // Page "主窗口": script area (its group, the action area, file buttons).
  kScriptGroup,
  kActionArea,
  kOpenScriptButton,
  kSaveScriptButton,
  kClearScriptButton,
  kActionCountLabel,
  // The action panel: editor buttons and loop controls.
  kActionPanel,
  kMouseEditorButton,
  kKeyboardEditorButton,
  kFindImageEditorButton,
  kDelayEditorButton,
  kFindColourEditorButton,
  kFlowEditorButton,
  kLoopCountLabel,
  kLoopCountEdit,
  kEndlessCheck,
  // The hotkey group with the run buttons.
  kHotkeyGroup,
  kStartButton,
  kPauseButton,
  kResumeButton,
  kExitButton,
  kStartHotkeyBox,
  kPauseHotkeyBox,
  kResumeHotkeyBox,
  kExitHotkeyBox,
  kScheduleButton,
  // The run log.
  kLogGroup,
  kLogList,
  kClearLogButton,
  kCountdownLabel,

  // Page "多线程窗口".
  kTargetList,
  kTargetGroup,
  kKeywordLabel,
  kKeywordEdit,
  kFindWindowsButton,
  kClearTargetsButton,
  kDeleteTargetButton,
  kTargetCountLabel,
  kHideSelectedButton,
  kShowSelectedButton,
  kHideAllButton,
  kShowAllButton,
  kPickerPicture,
  kPickerLabel,
  kValuesButton,
  kLocateButton,
  kSyncButton,
  kProportionalCheck,

  // Page "测试", never shown.
  kClassNameLabel,
  kClassNameEdit,
  kTestLabel4,
  kEditActionButton,
  kTestActionButton,
  kMoveUpButton,
  kMoveDownButton,
  kDeleteActionButton,
  kStartThreadsButton,
  kTestActionList,

  // The schedule strip below the tab control.
  kScheduleCheck,
  kStartHourEdit,
  kHourLabel,
  kStartMinuteEdit,
  kMinuteLabel,
  kStartSecondEdit,
  kSecondLabel,
  kScheduleCountdownLabel,

  // Beside the run log: the window whose rows it shows.
  kLogFilterLabel,
  kLogFilterBox,

  kMainControlEnd,

  // Menus and their items.
  kScriptMenu = 2001,
  kOpenScriptItem,
  kSaveScriptItem,
  kRecordItem,  // "录制动作": opens the recorder window
  kHelpMenu,
  kInstructionsItem,
  kVideoTutorialItem,
  kContactMenu,
  kContactItem,
  kUpdateLogItem,
  kDisclaimerItem,
  kMinimiseMenu,
  kMinimiseToTrayItem,
  // The target list's right-click menu.
  kEditValuesItem,
  kImportValuesItem,
  kExportValuesItem,
  kStopRunItem,
  kCheckWindowsItem,  // "检查窗口": opens the window of the same name
  // The run log's right-click menu.
  kLogMenu,
  kCopyLogItem,
  kSaveLogItem,
  // The tray icon's menu.
  kTrayMenu,
  kTrayExitItem,
  // The target list's right-click menu: the run of the selected rows.
  kPauseRowsItem,
  kResumeRowsItem,
  kStopRowsItem,
  kRestartRowsItem,
  kSyncItem,  // "同步操作" in the tray menu
};

// The main window's timers, one id each, whichever part starts them.
enum MainTimerId : int {
  kScheduleTimer = 2,     // the schedule strip's countdown
  kLogTimer = 3,          // the run log's next showing
  kRowStatesTimer = 4,    // the target list's next read of the rows' state
  kKeepTimer = 20,        // the kept files' next write
  kKeptNoticeTimer = 21,  // a note about the kept files, once the window shows
};

// The caption names the release (the file VERSION).
inline constexpr std::string_view kMainCaption = "Vorrel【多线程】点击器 V" VORREL_VERSION "版";
// The window as designed, outer size at 96 DPI, and its place on the screen.
// Wide enough for the target list to show what every window of a run is
// doing beside its title, handle and values.
inline constexpr Place kMainWindowPlace{50, 50, 732, 552};
// The client area the design assumes inside that frame: the tab control ends
// at 500 and the schedule strip, from 512 on, stays below the fold until the
// window is enlarged by the height difference of the design (592 - 552).
inline constexpr int kMainClientWidth = 724;
inline constexpr int kMainClientHeight = 508;
inline constexpr int kScheduleStripHeight = 40;

std::span<const LayoutRow> MainLayout();
std::span<const LayoutColumn> MainColumns();
std::span<const MenuRow> MainMenus();
// The items of the run log's right-click menu.
std::span<const MenuRow> LogMenu();
// The items of the tray icon's right-click menu.
std::span<const MenuRow> TrayMenu();

// The pages the tab control shows, in order; "测试" is not among them.
std::span<const int> ShownPages();

}  // namespace vorrel
