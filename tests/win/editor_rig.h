// A main window whose editors are driven by messages in tests: its prompts,
// save dialog and pop-up menus recorded instead of shown.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run_log.h"
#include "ui/kit/control_set_win32.h"
#include "ui/main_window/main_window_win32.h"

namespace vorrel::testing {

inline void PumpEditors() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

class EditorRig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main_.Create());
    EditorHooks& hooks = main_.Editors().Hooks();
    hooks.showPrompt = [this](HWND, const std::string& text) { prompts_.push_back(text); };
    hooks.askTemplatePath = [this](HWND, const std::string& folder, std::string& path) {
      folders_.push_back(folder);
      if (savePath_.empty()) return false;
      path = savePath_;
      return true;
    };
    hooks.chooseFromMenu = [this](HWND, POINT, std::span<const std::string_view> items) {
      menus_.emplace_back(items.begin(), items.end());
      return menuChoice_;
    };
  }
  void TearDown() override { DestroyWindow(main_.Handle()); }

  void Press(int mainButton) {
    SendMessageW(main_.Handle(), WM_COMMAND, MAKEWPARAM(mainButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(main_.Control(mainButton)));
    PumpEditors();
  }
  static void Click(const EditorWindow& editor, int id) {
    SendMessageW(editor.Control(id), BM_CLICK, 0, 0);
    PumpEditors();
  }
  static void Type(const EditorWindow& editor, int id, const std::string& text) {
    SetWindowTextUtf8(editor.Control(id), text);
  }

  RunLog log_;
  MainWindow main_{log_};
  std::vector<std::string> prompts_;
  std::vector<std::string> folders_;
  std::string savePath_;
  std::vector<std::vector<std::string>> menus_;
  int menuChoice_ = -1;
};

}  // namespace vorrel::testing
