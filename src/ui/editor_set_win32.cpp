#include <windows.h>

#include <commdlg.h>

#include <algorithm>

#include "base/wide_win32.h"
#include "ui/editor_lines.h"
#include "ui/editor_set.h"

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
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  if (!GetSaveFileNameW(&ofn)) return false;
  path = Narrow(buffer.c_str());
  return true;
}

}  // namespace

EditorSet::EditorSet(std::function<void(std::string_view)> appendLine) {
  hooks_.appendLine = std::move(appendLine);
  hooks_.showPrompt = SystemPrompt;
  hooks_.askTemplatePath = SystemTemplateDialog;
}

}  // namespace vorrel
