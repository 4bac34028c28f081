// The main window's frame: creation, layout for the DPI, pages, the message
// switch and the notifications from other threads.
#include "ui/main_window/main_window_win32.h"

#include <commctrl.h>
#include <commdlg.h>

#include "base/wide_win32.h"
#include "ui/kit/app_messages_win32.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel {
namespace {

constexpr wchar_t kClassName[] = L"VorrelMainWindow";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME |
                         WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;

HMENU BuildMenuBar() {
  HMENU bar = CreateMenu();
  for (const MenuRow& top : MainMenus()) {
    if (top.parent != 0) continue;
    HMENU popup = CreatePopupMenu();
    for (const MenuRow& item : MainMenus()) {
      if (item.parent == top.id) AppendMenuW(popup, MF_STRING, item.id, Widen(item.text).c_str());
    }
    AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), Widen(top.text).c_str());
  }
  return bar;
}

void DefaultShowMessage(HWND owner, const std::string& text, const std::string& caption, UINT icon) {
  MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), MB_OK | icon);
}

bool DefaultAskYesNo(HWND owner, const std::string& text, const std::string& caption) {
  return MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool AskFile(HWND owner, bool save, std::string& path, const wchar_t* filter) {
  std::wstring buffer(32768, L'\0');
  const std::wstring start = Widen(path);
  start.copy(buffer.data(), std::min(start.size(), buffer.size() - 1));
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrFilter = filter;
  // A name typed without an extension gets ".txt" in the dialog already, so
  // the dialog asks about replacing the file that is really written.
  ofn.lpstrDefExt = L"txt";
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!chosen) return false;
  path = Narrow(buffer.c_str());
  return true;
}

bool DefaultAskFile(HWND owner, bool save, std::string& path) {
  return AskFile(owner, save, path, L"脚本 (*.txt)\0*.txt\0所有文件 (*.*)\0*.*\0");
}

bool DefaultAskLogFile(HWND owner, std::string& path) {
  return AskFile(owner, true, path, L"日志 (*.txt)\0*.txt\0所有文件 (*.*)\0*.*\0");
}

}  // namespace

MainWindow::MainWindow(RunLog& log, MainWindowHooks hooks, MainWindowPorts ports)
    : log_(log),
      hooks_(std::move(hooks)),
      ports_(std::move(ports)),
      notifier_([this] {
        HWND target = notifyTarget_.load();
        return target && PostMessageW(target, kAppNotify, 0, 0) != FALSE;
      }),
      snapshot_(notifier_),
      script_(controls_, hooks_, snapshot_),
      targets_(controls_, hooks_, ports_),
      logView_(log_, hooks_),
      tray_(ports_.wait, [this](int item) { OnCommand(item, 0, nullptr); }),
      hotkeys_(controls_, hooks_.settingsPath),
      threads_(ports_.threads),
      run_(RunServices{threads_, targets_, script_, snapshot_, log_, *this, ports_.wait, ports_.newAutomation,
                       GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), &ending_, ports_.windowExists,
                       TemplateReadProblem, &notices_, SystemWindowHung}) {
  if (!hooks_.showMessage) {
    hooks_.showMessage = [this](const std::string& text, const std::string& caption, UINT icon) {
      DefaultShowMessage(Handle(), text, caption, icon);
    };
  }
  if (!hooks_.askYesNo) {
    hooks_.askYesNo = [this](const std::string& text, const std::string& caption) {
      return DefaultAskYesNo(Handle(), text, caption);
    };
  }
  if (!hooks_.askFile) hooks_.askFile = DefaultAskFile;
  if (!hooks_.askLogFile) hooks_.askLogFile = DefaultAskLogFile;
  if (!hooks_.confirmStart) {
    hooks_.confirmStart = [this](const std::string& question) {
      return MessageBoxW(Handle(), Widen(question).c_str(), Widen(kStartQuestionTitle).c_str(),
                         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND) == IDYES;
    };
  }
  if (!hooks_.showRunNotice) hooks_.showRunNotice = [this](const std::string& text) { tray_.ShowNotice(text); };
  if (!hooks_.requestExit) hooks_.requestExit = [this] { CloseForExit(); };
}

MainWindow::~MainWindow() {
  schedule_.reset();
  hotkeys_.Release();
  log_.SetChangeNotifier(nullptr);
  notifyTarget_ = nullptr;
}

bool MainWindow::Create() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
  if (!RegisterWindowClass(kClassName, icon, GetSysColorBrush(COLOR_BTNFACE))) return false;
  menuBar_.reset(BuildMenuBar());
  dpi_ = WindowDpi(nullptr);
  const SIZE frame = FrameSizeForClient(Scale(kMainClientWidth, dpi_), Scale(kMainClientHeight, dpi_), kStyle,
                                        kExStyle, true, dpi_);
  const Place place = Scale(kMainWindowPlace, dpi_);
  const RECT rect{place.left, place.top, place.left + frame.cx, place.top + frame.cy};
  if (!CreateTopLevel(kClassName, Widen(kMainCaption).c_str(), kStyle, kExStyle, rect, menuBar_.get())) return false;
  menuBar_.release();  // the window holds it now and destroys it with itself
  RestorePlace();
  ApplyStartDocument();
  return true;
}

void MainWindow::OnCreate() {
  tray_.Attach(Handle());
  controls_.Create(Handle(), MainLayout(), MainColumns());
  script_.Attach(Handle());
  targets_.Attach(Handle());
  logView_.Attach(Handle(), controls_[kLogList], controls_[kLogFilterBox]);
  targets_.WatchStates(run_.States());
  hotkeys_.SetUp(Handle(), log_);
  const ScheduleStripControls strip{controls_[kScheduleCheck], controls_[kStartHourEdit], controls_[kStartMinuteEdit],
                                    controls_[kStartSecondEdit], controls_[kScheduleCountdownLabel]};
  schedule_ = std::make_unique<ScheduleStrip>(Handle(), kScheduleTimer, strip, [this] { StartScheduledRun(); });
  snapshot_.SetScriptText("");
  snapshot_.SetLoopCountText(WindowText(controls_[kLoopCountEdit]));
  snapshot_.SetEndless(false);
  notifyTarget_ = Handle();
  // Told after every append and clear, outside the log's lock: the view
  // reads the rows when the posted message comes, never inside the append.
  log_.SetChangeNotifier([this](size_t) { notifier_.Notify(kTopicRunLog); });
  dpi_ = WindowDpi(Handle());
  FitClientArea();
  LayOut(dpi_);
  laidOut_ = true;
  ShowPage(kPageMain);
  logView_.ShowRows();
  script_.RestoreKept();
  // A check box set from outside tells nothing (the loop count's box does).
  OnLoopControlsChanged();
}

void MainWindow::LayOut(int dpi) {
  dpi_ = dpi;
  controls_.ApplyLayout(dpi, fonts_.At(dpi), CurrentGrowth());
}

void MainWindow::FitClientArea(Growth growth) {
  // The frame is computed for the DPI, but a forced DPI keeps the system's
  // frame and a narrow window may wrap its menu bar: measure and correct.
  RECT client, outer;
  GetClientRect(Handle(), &client);
  GetWindowRect(Handle(), &outer);
  const SIZE designed = DesignedClientSize();
  const int dx = designed.cx + growth.width - client.right;
  const int dy = designed.cy + growth.height - client.bottom;
  if (dx == 0 && dy == 0) return;
  SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left + dx, outer.bottom - outer.top + dy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::ShowPage(int page) {
  HWND tabs = controls_[kTabs];
  const int count = TabCtrl_GetItemCount(tabs);
  for (int i = 0; i < count; ++i) {
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    if (TabCtrl_GetItem(tabs, i, &item) && item.lParam == page) TabCtrl_SetCurSel(tabs, i);
  }
  controls_.ShowPage(page);
}

HMENU MainWindow::ScriptMenu() const { return GetSubMenu(GetMenu(Handle()), 0); }

void MainWindow::ShowMessage(const std::string& text, const std::string& caption, UINT icon) {
  hooks_.showMessage(text, caption, icon);
}

void MainWindow::Show(RunMessage message) {
  const RunMessageText m = TextOf(message);
  ShowMessage(m.text, m.title, m.errorIcon ? MB_ICONERROR : MB_ICONEXCLAMATION);
}

void MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
  if (DpiOverride()) return;  // the forced scale stays
  // Where the system suggests, grown as much as before in 96-DPI units:
  // the suggested size is the old one scaled, which the frame's and the
  // menu bar's own scaling may not keep exactly.
  const Growth before = CurrentGrowth();
  const int oldDpi = dpi_;
  dpi_ = dpi;
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!IsZoomed(Handle())) {
    FitClientArea({MulDiv(before.width, dpi, oldDpi), MulDiv(before.height, dpi, oldDpi)});
  }
  LayOut(dpi);
}

void MainWindow::BringToFront() {
  // From the tray, minimised or behind other windows alike.
  ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(Handle());
}

LRESULT MainWindow::OnNotify(const NMHDR& header) {
  const int id = static_cast<int>(header.idFrom);
  if (id == kTabs && header.code == TCN_SELCHANGE) {
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    if (TabCtrl_GetItem(header.hwndFrom, TabCtrl_GetCurSel(header.hwndFrom), &item)) {
      controls_.ShowPage(static_cast<int>(item.lParam));
    }
    return 0;
  }
  if (id == kLogList) {
    logView_.OnNotify(header);
    return 0;
  }
  targets_.OnNotify(header);
  return 0;
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_SIZE: OnSize(static_cast<UINT>(wParam)); return 0;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_TIMER:
      if (closing_) return 0;
      if (wParam == kScheduleTimer) {
        if (schedule_) schedule_->OnTimer();
      } else if (!logView_.OnTimer(wParam) && !targets_.OnTimer(wParam)) {
        script_.OnTimer(wParam);
      }
      return 0;
    case WM_HOTKEY:
      OnHotkey(static_cast<int>(wParam));
      return 0;
    case WM_DROPFILES: script_.OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_MOVE:
      hotkeys_.HideNote();  // it would stay where the box was
      return Window::HandleMessage(msg, wParam, lParam);
    case WM_MOUSEWHEEL:
      if (OnMouseWheel(wParam, lParam)) return 0;
      return Window::HandleMessage(msg, wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (HBRUSH brush = controls_.PageBackground(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      return Window::HandleMessage(msg, wParam, lParam);
    case kAppNotify:
      TakeNotifications();
      return 0;
    case kAppTray:
      if (!closing_) tray_.OnTrayEvent(static_cast<UINT>(lParam));
      return 0;
    case kAppBringToFront:
      if (!closing_) BringToFront();
      return 0;
    case WM_CLOSE:
      RequestClose();
      return 0;
    case WM_ENDSESSION:
      // The session ends: the same way out as the close box, workers
      // letting go of what they hold, settings and action area kept.
      if (wParam) RequestClose();
      return 0;
    default:
      if (tray_.OnTaskbarCreated(msg)) return 0;
      return Window::HandleMessage(msg, wParam, lParam);
  }
}

void MainWindow::OnDestroyed() {
  notifyTarget_ = nullptr;
  log_.SetChangeNotifier(nullptr);
  tray_.Remove();
}

void MainWindow::TakeNotifications() {
  const uint32_t topics = notifier_.Take();
  if (topics & kTopicRunLog) {
    logView_.RequestRows();
    // Every start and end of a window's worker writes a row.
    targets_.RequestStates();
  }
  if (topics & kTopicCountdown) SetWindowTextUtf8(controls_[kCountdownLabel], snapshot_.Countdown());
  if (topics & kTopicSyncEnded) sync_.OnEndedByItself();
  if (topics & kTopicRunNotice) {
    std::string notice = notices_.Take();
    // The fault's own notice came first: the way to see why goes with it.
    if (const std::string offer = OfferCheckAfterFaults(); !offer.empty()) {
      notice += (notice.empty() ? "" : "\n") + offer;
    }
    if (!notice.empty() && !closing_) hooks_.showRunNotice(notice);
  }
}

}  // namespace vorrel
