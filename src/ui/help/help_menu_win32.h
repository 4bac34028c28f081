// The menu items of "帮助" and "联系": each fetches the info document afresh
// and shows its section (a message box, or `help`, the help window, which
// stays open beside `owner`); "视频教程" opens the tutorial page. Links open
// through `opener`, which must outlive the help window.
#pragma once

#include <windows.h>

#include "shell/info_document.h"
#include "ui/help/help_window_win32.h"

namespace vorrel {

void OnHelpMenuItem(HWND owner, HelpMenuItem item, LinkOpener& opener, HelpWindow& help);
// The same with the document given, for callers that already hold it and
// for tests.
void OnHelpMenuItem(HWND owner, HelpMenuItem item, const InfoDocument& document, LinkOpener& opener, HelpWindow& help);

}  // namespace vorrel
