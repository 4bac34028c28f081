#include "ui/help/help_menu_win32.h"

#include "base/wide_win32.h"
#include "shell/info_document_win32.h"

namespace vorrel {

void OnHelpMenuItem(HWND owner, HelpMenuItem item, LinkOpener& opener, HelpWindow& help) {
  // Only the items that show a section need the document.
  const bool needsDocument = HelpMenuActionFor(item).kind != HelpMenuAction::Kind::kOpenTutorial;
  OnHelpMenuItem(owner, item, needsDocument ? FetchInfoDocument() : InfoDocument{}, opener, help);
}

void OnHelpMenuItem(HWND owner, HelpMenuItem item, const InfoDocument& document, LinkOpener& opener, HelpWindow& help) {
  const HelpMenuAction action = HelpMenuActionFor(item);
  switch (action.kind) {
    case HelpMenuAction::Kind::kHelpWindow:
      help.Show(owner, HelpWindowText(document, TutorialPageUrl()), opener, TutorialPageUrl());
      break;
    case HelpMenuAction::Kind::kOpenTutorial: OpenLinkOrShowIt(owner, TutorialPageUrl(), opener); break;
    case HelpMenuAction::Kind::kMessageBox:
      // Without a document it says why, with the exclamation mark.
      MessageBoxW(owner, Widen(MessageSectionText(document, action.section)).c_str(), Widen(action.caption).c_str(),
                  MB_OK | (document.failure.empty() ? 0 : MB_ICONEXCLAMATION));
      break;
  }
}

}  // namespace vorrel
