// The help window "Vorrel点击器帮助文档": the help text in a text box, a
// click anywhere else closes it, a click on the tutorial line opens the
// tutorial page and closes it. Modeless: the owner stays usable.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "shell/info_document.h"

namespace vorrel {

// Opens the help window showing `helpText` (lines separated by CR LF), or
// brings the open one to the front with the new text. `opener` must outlive
// the window. Returns the window.
HWND ShowHelpWindow(HWND owner, std::string_view helpText, LinkOpener& opener, std::string tutorialUrl);

// The open help window, or null.
HWND FindHelpWindow();

}  // namespace vorrel
