#include "ui/editors/find_colour_editor_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "base/wide_win32.h"
#include "ui/editors/editor_lines.h"

namespace vorrel {
namespace {

constexpr std::string_view kChoosePointMessage = "请先在列表中单击选中一个点。";
constexpr std::string_view kToleranceNote = "容差要写成六位十六进制数，例如 101010（红绿蓝各 ±0x10）；空着为精确";

}  // namespace

FindColourEditor::~FindColourEditor() {
  overlay_.Close();
  Close();
}

void FindColourEditor::OnCreated() {
  Check(kColourLeftClick);
  SetFocus(Control(kColourPickButton));
}

void FindColourEditor::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  switch (id) {
    case kColourPickButton: StartPicking(); break;
    case kColourRemoveButton: RemoveSelectedPoint(); break;
    case kColourToleranceButton: SetSelectedTolerance(); break;
    case kColourFoundMenu: OfferLabels(kColourFoundMenu, kColourFoundEdit); break;
    case kColourNotFoundMenu: OfferLabels(kColourNotFoundMenu, kColourNotFoundEdit); break;
    case kColourOk: AcceptLine(); break;
    case kColourCancel: Close(); break;
    default: break;
  }
}

int FindColourEditor::ControlOfBox(EditorBox box) const {
  switch (box) {
    case EditorBox::kArea: return kColourAreaEdit;
    case EditorBox::kTolerance: return kColourToleranceEdit;
    case EditorBox::kWait: return kColourWaitEdit;
    case EditorBox::kFoundLabel: return kColourFoundEdit;
    case EditorBox::kNotFoundLabel: return kColourNotFoundEdit;
    default: return 0;  // the list: said in the prompt
  }
}

void FindColourEditor::StartPicking() {
  overlay_.OpenForPicking([this](Point screen, Rgb colour) { AddPoint(screen, colour); },
                          [this](const Rect& screen, HWND under) { SetArea(screen, under); }, Handle());
}

void FindColourEditor::AddPoint(Point screen, Rgb colour) {
  if (std::any_of(points_.begin(), points_.end(), [&](const PickedPoint& p) { return p.screen == screen; })) return;
  Rgb tolerance;
  if (!ReadTolerance(TextOf(kColourToleranceEdit), tolerance)) tolerance = {};
  points_.push_back({screen, colour, tolerance});
  ShowPoints();
}

void FindColourEditor::SetArea(const Rect& screen, HWND under) {
  POINT origin{0, 0};
  // Screen pixels at any DPI, as the mouse editor's point.
  if (under) ClientToScreen(under, &origin);
  SetWindowTextUtf8(Control(kColourAreaEdit), AreaTextOf(screen, {origin.x, origin.y}));
}

void FindColourEditor::ShowPoints() {
  HWND list = Control(kColourPointList);
  const int selected = SelectedPoint();
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(list);
  for (size_t i = 0; i < points_.size(); ++i) {
    const std::array<std::string, 3> texts = PointRowTexts(points_, i);
    std::wstring first = Widen(texts[0]);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = first.data();
    ListView_InsertItem(list, &item);
    for (int column = 1; column < 3; ++column) {
      std::wstring text = Widen(texts[column]);
      ListView_SetItemText(list, static_cast<int>(i), column, text.data());
    }
  }
  if (selected >= 0 && selected < static_cast<int>(points_.size())) {
    ListView_SetItemState(list, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

int FindColourEditor::SelectedPoint() const {
  return static_cast<int>(
      SendMessageW(Control(kColourPointList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void FindColourEditor::RemoveSelectedPoint() {
  const int selected = SelectedPoint();
  if (selected < 0 || selected >= static_cast<int>(points_.size())) {
    Prompt(kChoosePointMessage);
    return;
  }
  // The offsets of the others follow from the new first point.
  points_.erase(points_.begin() + selected);
  ShowPoints();
}

void FindColourEditor::SetSelectedTolerance() {
  Rgb tolerance;
  if (!ReadTolerance(TextOf(kColourToleranceEdit), tolerance)) {
    ShowNote(kColourToleranceEdit, std::string(kToleranceNote));
    return;
  }
  const int selected = SelectedPoint();
  if (selected < 0 || selected >= static_cast<int>(points_.size())) {
    Prompt(kChoosePointMessage);
    return;
  }
  points_[selected].tolerance = tolerance;
  ShowPoints();
}

void FindColourEditor::AcceptLine() {
  FindColourFields fields;
  fields.area = TextOf(kColourAreaEdit);
  fields.points = points_;
  fields.click = std::max(0, FirstCheckedOf(ColourClickRadios()));
  fields.then = ThenFields(kColourWaitEdit, kColourFoundEdit, kColourNotFoundEdit);
  const EditorOutcome outcome = BuildFindColourLine(fields);
  if (Refused(outcome)) return;
  AppendLine(outcome.line);
  Close();
}

}  // namespace vorrel
