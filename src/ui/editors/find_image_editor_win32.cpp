#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "automation/image/bitmap_file.h"
#include "base/file_io.h"
#include "base/wide_win32.h"
#include "ui/editors/editor_lines.h"
#include "ui/editors/find_image_editor_win32.h"

namespace vorrel {

std::string ExeFolder() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  const size_t slash = path.find_last_of(L"\\/");
  return Narrow(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1));
}

FindImageEditor::~FindImageEditor() {
  overlay_.Close();
  Close();
}

void FindImageEditor::OnCreated() {
  Check(kFindLeftClick);
  Check(kFindDirection0);
  SetWindowSubclass(Control(kFindPicture), PictureProc, 1, reinterpret_cast<DWORD_PTR>(this));
  SetFocus(Control(kFindHint));
}

void FindImageEditor::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  if (id == kFindCaptureButton) StartCapture();
  if (id == kFindSaveButton) SaveTemplate();
  if (id == kFindFoundMenu) OfferLabels(kFindFoundMenu, kFindFoundEdit);
  if (id == kFindNotFoundMenu) OfferLabels(kFindNotFoundMenu, kFindNotFoundEdit);
}

int FindImageEditor::ControlOfBox(EditorBox box) const {
  switch (box) {
    case EditorBox::kWait: return kFindWaitEdit;
    case EditorBox::kFoundLabel: return kFindFoundEdit;
    case EditorBox::kNotFoundLabel: return kFindNotFoundEdit;
    default: return 0;
  }
}

void FindImageEditor::StartCapture() {
  // The editor steps aside while the screen is frozen, so a first drag
  // never lands on its picture.
  overlay_.Open([this](std::optional<Image> picture) { SetTemplate(std::move(picture)); }, Handle());
}

void FindImageEditor::SetTemplate(std::optional<Image> picture) {
  templateFile_ = picture ? WriteBitmap24(*picture) : std::vector<std::uint8_t>();
  lastCaptureEmpty_ = !picture;
  if (Handle()) InvalidateRect(Control(kFindPicture), nullptr, TRUE);
}

void FindImageEditor::SaveTemplate() {
  // A line naming an empty file would find nothing: ask for a picture first.
  if (templateFile_.empty()) {
    Prompt(lastCaptureEmpty_ ? kTemplateTooSmallMessage : kNoTemplateMessage);
    return;
  }
  // The boxes first: no file is asked for while the line could not be made.
  const FindThenFields then = ThenFields(kFindWaitEdit, kFindFoundEdit, kFindNotFoundEdit);
  if (const EditorOutcome problem = FindThenProblem(then); !problem.note.empty()) {
    Refused(problem);
    return;
  }
  std::string path;
  if (!Hooks().askTemplatePath(Handle(), ExeFolder(), path)) {
    Close();
    return;
  }
  path = WithBitmapExtension(path);
  const EditorOutcome outcome = BuildFindImageLine(path, std::max(0, FirstCheckedOf(ClickWordRadios())),
                                                   std::max(0, FirstCheckedOf(DirectionRadios())), then);
  if (!outcome.message.empty()) {
    Prompt(outcome.message);
    return;
  }
  std::string error;
  const std::string_view bytes(reinterpret_cast<const char*>(templateFile_.data()), templateFile_.size());
  // A line is only added for a file that exists: a script never names a
  // template that was not written.
  if (!WriteWholeFile(path, bytes, error)) {
    Prompt(TemplateWriteFailedMessage(path, error));
    return;
  }
  AppendLine(outcome.line);
  Close();
}

void FindImageEditor::PaintPicture(HWND picture, HDC dc) {
  RECT box;
  GetClientRect(picture, &box);
  FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  // A line on all four sides: a sunken edge's light half vanishes on the
  // window's face.
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  if (templateFile_.size() <= 54) return;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(templateFile_.data() + 14);
  const int width = info->bmiHeader.biWidth, height = info->bmiHeader.biHeight;
  // Natural size when it fits; shrunk to fit, keeping its proportions, when
  // larger; centred either way.
  const int room = std::max(1L, std::min(box.right, box.bottom) - 2);
  int shownWidth = width, shownHeight = height;
  if (width > room || height > room) {
    if (width >= height) {
      shownWidth = room;
      shownHeight = std::max(1, MulDiv(height, room, width));
    } else {
      shownHeight = room;
      shownWidth = std::max(1, MulDiv(width, room, height));
    }
  }
  const int left = (box.right - shownWidth) / 2, top = (box.bottom - shownHeight) / 2;
  SetStretchBltMode(dc, HALFTONE);
  StretchDIBits(dc, left, top, shownWidth, shownHeight, 0, 0, width, height, templateFile_.data() + 54, info,
                DIB_RGB_COLORS, SRCCOPY);
}

LRESULT CALLBACK FindImageEditor::PictureProc(HWND picture, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(picture, &ps);
      reinterpret_cast<FindImageEditor*>(self)->PaintPicture(picture, dc);
      EndPaint(picture, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      reinterpret_cast<FindImageEditor*>(self)->PaintPicture(picture, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCDESTROY:
      RemoveWindowSubclass(picture, PictureProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(picture, msg, wParam, lParam);
}

}  // namespace vorrel
