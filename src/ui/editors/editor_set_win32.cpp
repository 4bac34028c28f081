#include <windows.h>

#include <commdlg.h>

#include <algorithm>

#include "base/wide_win32.h"
#include "ui/editors/editor_lines.h"
#include "ui/editors/editor_set_win32.h"

namespace vorrel {
namespace {

void SystemPrompt(HWND owner, const std::string& text) {
  MessageBoxW(owner, Widen(text).c_str(), Widen(kPromptTitle).c_str(), MB_OK);
}

bool SystemTemplateDialog(HWND owner, const std::string& initialDir, std::string& path) {
  std::wstring buffer(32768, L'\0');
  const std::wstring folder = Widen(initialDir);
  static const wchar_t kFilter[] = L"位图文件（*.bmp）\0*.bmp\0";
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilter;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // A name typed without an extension gets ".bmp" in the dialog, which then
  // asks about replacing the file really written.
  ofn.lpstrDefExt = L"bmp";
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  if (!GetSaveFileNameW(&ofn)) return false;
  path = Narrow(buffer.c_str());
  return true;
}

int SystemMenuChoice(HWND owner, POINT screen, std::span<const std::string_view> items) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return -1;
  for (size_t i = 0; i < items.size(); ++i) {
    AppendMenuW(menu, MF_STRING, i + 1, Widen(items[i]).c_str());
  }
  const int chosen = static_cast<int>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0, owner, nullptr));
  DestroyMenu(menu);
  return chosen - 1;
}

}  // namespace

EditorSet::EditorSet(std::function<void(std::string_view)> appendLine, std::function<std::string()> scriptText) {
  hooks_.appendLine = std::move(appendLine);
  hooks_.scriptText = std::move(scriptText);
  hooks_.showPrompt = SystemPrompt;
  hooks_.askTemplatePath = SystemTemplateDialog;
  hooks_.chooseFromMenu = SystemMenuChoice;
}

}  // namespace vorrel
