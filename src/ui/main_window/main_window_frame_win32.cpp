// The main window's frame: it can be resized and maximised, its controls
// follow by the anchors of the layout table, it is never smaller than
// designed, and its size and place are kept in the settings file from one
// run of the program to the next.
#include <vector>

#include "ui/hotkeys/settings_file_win32.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/window_place.h"

namespace vorrel {
namespace {

Place PlaceOf(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) reinterpret_cast<std::vector<Place>*>(areas)->push_back(PlaceOf(info.rcWork));
  return TRUE;
}

}  // namespace

SIZE MainWindow::DesignedClientSize() const {
  return {Scale(kMainClientWidth, dpi_),
          Scale(kMainClientHeight + (scheduleStripOpen_ ? kScheduleStripHeight : 0), dpi_)};
}

Growth MainWindow::CurrentGrowth() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  const SIZE designed = DesignedClientSize();
  return {std::max(0, static_cast<int>(client.right - designed.cx)),
          std::max(0, static_cast<int>(client.bottom - designed.cy))};
}

void MainWindow::OnSize(UINT kind) {
  if (!laidOut_ || kind == SIZE_MINIMIZED) return;
  controls_.Reposition(CurrentGrowth());
}

void MainWindow::OnGetMinMaxInfo(MINMAXINFO& info) const {
  if (!laidOut_) return;
  // The frame around the client area as it is now (a forced DPI keeps the
  // system's frame, and the menu bar may take two lines), around the
  // designed client area: below that the controls would lie over each other.
  RECT client, outer;
  GetClientRect(Handle(), &client);
  GetWindowRect(Handle(), &outer);
  const SIZE designed = DesignedClientSize();
  info.ptMinTrackSize.x = designed.cx + (outer.right - outer.left) - client.right;
  info.ptMinTrackSize.y = designed.cy + (outer.bottom - outer.top) - client.bottom;
}

void MainWindow::SetScheduleStripOpen(bool open) {
  const bool change = open != scheduleStripOpen_;
  scheduleStripOpen_ = open;
  if (!change || !laidOut_) return;
  if (IsZoomed(Handle())) {
    controls_.Reposition(CurrentGrowth());
    return;
  }
  RECT outer;
  GetWindowRect(Handle(), &outer);
  const int strip = Scale(kScheduleStripHeight, dpi_) * (open ? 1 : -1);
  SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + strip,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  controls_.Reposition(CurrentGrowth());
}

std::wstring MainWindow::SettingsPath() const {
  return hooks_.settingsPath.empty() ? SettingsFile::BesideProgram() : hooks_.settingsPath;
}

int MainWindow::ShowCommandFor(int requested) const {
  const bool plain = requested == SW_SHOWNORMAL || requested == SW_SHOWDEFAULT || requested == SW_SHOW;
  return startMaximised_ && plain ? SW_SHOWMAXIMIZED : requested;
}

void MainWindow::RestorePlace() {
  const std::optional<KeptWindowPlace> kept = ParseWindowPlace(LoadSettingValue(SettingsPath(), kWindowPlaceKey));
  if (!kept) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(Handle(), &placement)) return;
  const Place designed = PlaceOf(placement.rcNormalPosition);
  std::vector<Place> workAreas;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&workAreas));
  const Place frame = PlaceForStart(*kept, dpi_, {designed.width, designed.height}, workAreas, designed);
  placement.rcNormalPosition = {frame.left, frame.top, frame.Right(), frame.Bottom()};
  placement.showCmd = SW_HIDE;  // the program's entry shows it
  placement.flags = 0;
  SetWindowPlacement(Handle(), &placement);
  startMaximised_ = kept->maximised;
}

void MainWindow::KeepPlace() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!Handle() || !GetWindowPlacement(Handle(), &placement)) return;
  Place frame = PlaceOf(placement.rcNormalPosition);
  // The strip opens for a while and is closed at the next start: the size
  // kept is the window's without it.
  if (scheduleStripOpen_) frame.height -= Scale(kScheduleStripHeight, dpi_);
  const bool maximised = IsZoomed(Handle()) || (placement.flags & WPF_RESTORETOMAXIMIZED) != 0;
  SaveSettingValue(SettingsPath(), kWindowPlaceKey, FormatWindowPlace({frame, dpi_, maximised}));
}

}  // namespace vorrel
