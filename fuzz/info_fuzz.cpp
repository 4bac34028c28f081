// The info document comes from a web server: any bytes at all. It is
// repaired into UTF-8 on arrival, then every reader of it runs: sections by
// any name, the help text, the caption suffix, the advertisement link and
// the check that opens it, and what each help menu item shows.
//
// Input: a section name, a NUL byte, then the document as it arrived.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/http_text.h"
#include "shell/info_document.h"

namespace {

class CountingOpener : public vorrel::LinkOpener {
 public:
  void Open(const std::string& address) override {
    ++opened;
    if (!vorrel::IsWebAddress(address)) __builtin_trap();  // only web addresses reach the browser
  }
  int opened = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\0');
  const std::string_view name = input.substr(0, cut);
  const std::string_view arrived = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  const vorrel::InfoDocument document{vorrel::Utf8ToLocalText(arrived)};
  const std::string section = vorrel::InfoSection(document, name);
  if (section.size() > document.text.size()) __builtin_trap();  // a section is a piece of the document
  if (!section.empty() && document.text.find(section) == std::string::npos) __builtin_trap();

  const std::string help = vorrel::HelpText(document);
  if (help.find("<br>") != std::string::npos) __builtin_trap();
  const std::string caption = vorrel::CaptionWithSuffix("Vorrel", document);
  if (caption.rfind("Vorrel  ", 0) != 0) __builtin_trap();

  const std::string link = vorrel::AdvertisementLink(document);
  CountingOpener opener;
  vorrel::AdvertisementCheck(document, opener);
  if (opener.opened != (link.empty() ? 0 : 1)) __builtin_trap();

  using Item = vorrel::HelpMenuItem;
  for (Item item : {Item::kInstructions, Item::kVideoTutorial, Item::kContact, Item::kUpdateLog, Item::kDisclaimer}) {
    const vorrel::HelpMenuAction action = vorrel::HelpMenuActionFor(item);
    if (!action.section.empty()) vorrel::InfoSection(document, action.section);
  }
  return 0;
}
