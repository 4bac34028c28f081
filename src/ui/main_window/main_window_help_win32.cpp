// The main window's use of the info document: the caption suffix at the end
// of its creation, the advertisement once it has opened, and the menus
// "帮助" and "联系".
#include "shell/info_document_win32.h"
#include "ui/help/help_menu_win32.h"
#include "ui/main_window/main_window_win32.h"

namespace vorrel {

LinkOpener& MainWindow::Opener() const { return hooks_.linkOpener ? *hooks_.linkOpener : ShellOpener(); }

void MainWindow::ApplyStartDocument() {
  startDocument_ = FetchInfoDocument();
  ApplyTitleSuffix(Handle(), startDocument_);
}

void MainWindow::CheckAdvertisement() { AdvertisementCheck(startDocument_, Opener()); }

void MainWindow::OnHelpMenu(HelpMenuItem item) { OnHelpMenuItem(Handle(), item, Opener(), help_); }

}  // namespace vorrel
