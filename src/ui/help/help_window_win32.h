// The help window "Vorrel点击器帮助文档": the help text in a text box, a
// click anywhere else closes it, a click on the tutorial line opens the
// tutorial page and closes it. Modeless: the owner stays usable. Its
// controls come from help_window_layout.cpp.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "shell/info_document.h"
#include "ui/kit/control_set_win32.h"
#include "ui/kit/dpi_win32.h"
#include "ui/kit/window_win32.h"

namespace vorrel {

class HelpWindow : public Window {
 public:
  // Opens the window beside `owner` showing `helpText` (lines separated by
  // CR LF), or brings the open one to the front with the new text; the
  // tutorial line opens `tutorialUrl` through `opener`, which must outlive
  // the window. Returns the window.
  HWND Show(HWND owner, std::string_view helpText, LinkOpener& opener, std::string tutorialUrl);
  void Close();
  HWND Control(int id) const { return controls_[id]; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void LayOut(int dpi);
  void OpenTutorialAndClose();

  ControlSet controls_;
  FontCache fonts_;
  int dpi_ = 96;  // the one DPI of the frame and the controls
  LinkOpener* opener_ = nullptr;
  std::string tutorialUrl_;
};

}  // namespace vorrel
