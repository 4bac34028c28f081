// What each button, box and menu item of the main window does: one row per
// control or item id, beside the controls and menus of
// main_window_layout.cpp. A control's notification or a menu item reaches
// its row through OnCommand; the tray menu and the action area's
// right-click menu send their items the same way.
#include "ui/main_window/main_window_win32.h"

#include "ui/main_window/main_window_layout.h"

namespace vorrel {

using W = MainWindow;

// clang-format off
const MainWindow::Command MainWindow::kCommands[] = {
    // The action area and what is kept with it.
    {kActionArea,            CommandEvent::kChanged, [](W& w) { w.script_.OnChanged(); }},
    {kKeywordEdit,           CommandEvent::kChanged, [](W& w) { w.script_.KeepSoon(); }},
    {kLoopCountEdit,         CommandEvent::kChanged, [](W& w) { w.OnLoopControlsChanged(); w.script_.KeepSoon(); }},
    {kEndlessCheck,          CommandEvent::kChosen,  [](W& w) { w.OnLoopControlsChanged(); w.script_.KeepSoon(); }},
    {kOpenScriptButton,      CommandEvent::kChosen,  [](W& w) { w.script_.OpenScript(); }},
    {kOpenScriptItem,        CommandEvent::kChosen,  [](W& w) { w.script_.OpenScript(); }},
    {kSaveScriptButton,      CommandEvent::kChosen,  [](W& w) { w.script_.SaveScript(); }},
    {kSaveScriptItem,        CommandEvent::kChosen,  [](W& w) { w.script_.SaveScript(); }},
    {kClearScriptButton,     CommandEvent::kChosen,  [](W& w) { w.script_.ClearScript(); }},
    // The editors and the recorder, which add lines to the action area.
    {kMouseEditorButton,     CommandEvent::kChosen,  [](W& w) { w.editors_.OpenMouse(); }},
    {kKeyboardEditorButton,  CommandEvent::kChosen,  [](W& w) { w.editors_.OpenKeyboard(); }},
    {kFindImageEditorButton, CommandEvent::kChosen,  [](W& w) { w.editors_.OpenFindImage(); }},
    {kDelayEditorButton,     CommandEvent::kChosen,  [](W& w) { w.editors_.OpenDelay(); }},
    {kFindColourEditorButton, CommandEvent::kChosen, [](W& w) { w.editors_.OpenFindColour(); }},
    {kFlowEditorButton,      CommandEvent::kChosen,  [](W& w) { w.editors_.OpenFlow(); }},
    {kRecordItem,            CommandEvent::kChosen,  [](W& w) { w.recorder_.Open(); }},
    // The run, the schedule and the way out.
    {kStartButton,           CommandEvent::kChosen,  [](W& w) { if (w.MayStartRun()) w.run_.StartRun(); }},
    {kPauseButton,           CommandEvent::kChosen,  [](W& w) { w.run_.PauseRun(kPausedText); }},
    {kResumeButton,          CommandEvent::kChosen,  [](W& w) { w.run_.ResumeRun(kResumedByButtonText); }},
    {kStopRunItem,           CommandEvent::kChosen,  [](W& w) { w.StopRun(); }},
    {kScheduleButton,        CommandEvent::kChosen,  [](W& w) { w.ToggleScheduleStrip(); }},
    {kScheduleCheck,         CommandEvent::kChosen,  [](W& w) { if (w.schedule_) w.schedule_->OnCheckClicked(); }},
    {kExitButton,            CommandEvent::kChosen,  [](W& w) { w.RequestClose(); }},
    {kTrayExitItem,          CommandEvent::kChosen,  [](W& w) { w.RequestClose(); }},
    {kMinimiseToTrayItem,    CommandEvent::kChosen,  [](W& w) { w.tray_.MinimiseToTray(); }},
    // The run log and whose rows it shows.
    {kClearLogButton,        CommandEvent::kChosen,  [](W& w) { w.logView_.Clear(); }},
    {kLogFilterBox,          CommandEvent::kDropping, [](W& w) { w.logView_.OfferWindows(w.targets_.Rows()); }},
    {kLogFilterBox,          CommandEvent::kPicked,  [](W& w) { w.logView_.OnFilterPicked(); }},
    {kCopyLogItem,           CommandEvent::kChosen,  [](W& w) { w.logView_.CopySelected(); }},
    {kSaveLogItem,           CommandEvent::kChosen,  [](W& w) { w.logView_.SaveToFile(); }},
    // The target list.
    {kFindWindowsButton,     CommandEvent::kChosen,  [](W& w) { w.targets_.FindWindowsByKeyword(); }},
    {kClearTargetsButton,    CommandEvent::kChosen,  [](W& w) { w.targets_.ClearList(); }},
    {kDeleteTargetButton,    CommandEvent::kChosen,  [](W& w) { w.targets_.DeleteSelectedRows(); }},
    {kHideSelectedButton,    CommandEvent::kChosen,  [](W& w) { w.targets_.HideSelectedWindows(); }},
    {kShowSelectedButton,    CommandEvent::kChosen,  [](W& w) { w.targets_.ShowSelectedWindows(); }},
    {kHideAllButton,         CommandEvent::kChosen,  [](W& w) { w.targets_.HideAllWindows(); }},
    {kShowAllButton,         CommandEvent::kChosen,  [](W& w) { w.targets_.ShowAllWindows(); }},
    {kLocateButton,          CommandEvent::kChosen,  [](W& w) { w.targets_.LocateSelectedWindows(); }},
    {kSyncButton,            CommandEvent::kChosen,  [](W& w) { w.ToggleSync(); }},
    {kSyncItem,              CommandEvent::kChosen,  [](W& w) { w.ToggleSync(); }},
    {kProportionalCheck,     CommandEvent::kChosen,  [](W& w) { w.sync_.OnProportionalChanged(); }},
    {kValuesButton,          CommandEvent::kChosen,  [](W& w) { w.targets_.PopUpValuesMenuBelowButton(); }},
    {kEditValuesItem,        CommandEvent::kChosen,  [](W& w) { w.targets_.EditSelectedRowValues(); }},
    {kImportValuesItem,      CommandEvent::kChosen,  [](W& w) { w.targets_.ImportValues(); }},
    {kExportValuesItem,      CommandEvent::kChosen,  [](W& w) { w.targets_.ExportValues(); }},
    // The run of the selected rows only (the list's right-click menu).
    {kPauseRowsItem,         CommandEvent::kChosen,  [](W& w) { w.run_.PauseRows(w.targets_.SelectedRowNumbers()); }},
    {kResumeRowsItem,        CommandEvent::kChosen,  [](W& w) { w.run_.ResumeRows(w.targets_.SelectedRowNumbers()); }},
    {kStopRowsItem,          CommandEvent::kChosen,  [](W& w) { w.run_.StopRows(w.targets_.SelectedRowNumbers()); }},
    {kRestartRowsItem,       CommandEvent::kChosen,  [](W& w) { w.run_.RestartRows(w.targets_.SelectedRowNumbers()); }},
    {kCheckWindowsItem,      CommandEvent::kChosen,  [](W& w) { w.CheckWindows(); }},
    // The menus "帮助" and "联系".
    {kInstructionsItem,      CommandEvent::kChosen,  [](W& w) { w.OnHelpMenu(HelpMenuItem::kInstructions); }},
    {kVideoTutorialItem,     CommandEvent::kChosen,  [](W& w) { w.OnHelpMenu(HelpMenuItem::kVideoTutorial); }},
    {kContactItem,           CommandEvent::kChosen,  [](W& w) { w.OnHelpMenu(HelpMenuItem::kContact); }},
    {kUpdateLogItem,         CommandEvent::kChosen,  [](W& w) { w.OnHelpMenu(HelpMenuItem::kUpdateLog); }},
    {kDisclaimerItem,        CommandEvent::kChosen,  [](W& w) { w.OnHelpMenu(HelpMenuItem::kDisclaimer); }},
};
// clang-format on

void MainWindow::OnCommand(int id, int code, HWND control) {
  // While the program ends, its wait serves messages: a click that was on
  // its way must start nothing and open nothing.
  if (closing_) return;
  // A button or check box clicked, or a menu item or accelerator (no
  // control); an edit box's text changed; a drop-down list dropping down or
  // another item picked. Other notifications do nothing.
  const auto happened = [&](CommandEvent event) {
    switch (event) {
      case CommandEvent::kChosen: return code == BN_CLICKED || control == nullptr;
      case CommandEvent::kChanged: return code == EN_CHANGE;
      case CommandEvent::kDropping: return control != nullptr && code == CBN_DROPDOWN;
      case CommandEvent::kPicked: return control != nullptr && code == CBN_SELCHANGE;
    }
    return false;
  };
  for (const Command& command : kCommands) {
    if (command.id == id && happened(command.event)) command.run(*this);
  }
}

bool MainWindow::HasCommand(int id) {
  for (const Command& command : kCommands) {
    if (command.id == id) return true;
  }
  return false;
}

}  // namespace vorrel
