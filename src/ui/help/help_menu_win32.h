// The menu items of "帮助" and "联系": each fetches the info document afresh
// and shows its section (a message box, or the help window, which stays
// open beside `owner`); "视频教程" opens the tutorial page.
#pragma once

#include <windows.h>

#include "shell/info_document.h"

namespace vorrel {

void OnHelpMenuItem(HWND owner, HelpMenuItem item);
// The same with links opened through `opener` (which must outlive a help
// window it opens).
void OnHelpMenuItem(HWND owner, HelpMenuItem item, LinkOpener& opener);
// The same with the document and the opener given, for callers that already
// hold the document and for tests.
void OnHelpMenuItem(HWND owner, HelpMenuItem item, const InfoDocument& document, LinkOpener& opener);

}  // namespace vorrel
