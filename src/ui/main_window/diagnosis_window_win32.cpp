#include "ui/main_window/diagnosis_window_win32.h"

#include <cstdlib>

#include "base/wide_win32.h"
#include "engine/diagnosis_block.h"
#include "ui/kit/app_messages_win32.h"
#include "ui/main_window/diagnosis_window_layout.h"

namespace vorrel {
namespace {

namespace dw = diagnosis_window;

constexpr wchar_t kClassName[] = L"VorrelDiagnosisWindow";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

constexpr char kNoWindowsText[] = "列表里没有窗口：先在“多线程窗口”页查找窗口，或拖动光圈添加窗口。";
constexpr char kWithScriptText[] = "按动作区的脚本逐行检查（行号是动作区里的行号）。";
constexpr char kWithoutScriptText[] = "动作区是空的：只检查了窗口本身。";

// The edit control shows CR LF as a line break; the blocks are written with
// LF, as the runner prints them.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

DiagnosisWindow::DiagnosisWindow(DiagnosisPorts ports, int screenWidth, int screenHeight)
    : ports_(ports), screenWidth_(screenWidth), screenHeight_(screenHeight) {}

DiagnosisWindow::~DiagnosisWindow() { StopCheck(); }

bool DiagnosisWindow::Open(HWND owner) {
  if (Handle()) return true;
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  if (!RegisterWindowClass(kClassName, icon ? icon : LoadIconW(nullptr, IDI_APPLICATION),
                           GetSysColorBrush(COLOR_BTNFACE))) {
    return false;
  }
  // Made without a size first: the DPI of the window where it opens lays
  // out the controls (at WM_CREATE) and sizes the frame (below) alike.
  const Place at = Scale(dw::kWindowPlace, WindowDpi(owner));
  const RECT unsized{at.left, at.top, at.left, at.top};
  if (!CreateTopLevel(kClassName, Widen(dw::kCaption).c_str(), kStyle, 0, unsized, nullptr, owner)) return false;
  const SIZE frame =
      FrameSizeForClient(Scale(dw::kClientWidth, dpi_), Scale(dw::kClientHeight, dpi_), kStyle, 0, false, dpi_);
  SetWindowPos(Handle(), nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

HWND DiagnosisWindow::Check(HWND owner, std::vector<TargetRow> rows, std::string scriptText) {
  if (!Open(owner)) return nullptr;
  rows_ = std::move(rows);
  scriptText_ = std::move(scriptText);
  Recheck();
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  return Handle();
}

void DiagnosisWindow::Recheck() {
  StopCheck();
  auto job = std::make_shared<Job>();
  job->rows = rows_;
  job->withScript = scriptText_.find_first_not_of(" \t\r\n") != std::string::npos;
  if (job->withScript) job->script = ParseScript(scriptText_);
  job_ = job;
  const WPARAM check = ++checks_;
  checking_ = !rows_.empty();
  EnableWindow(controls_[dw::kRecheckButton], !checking_);
  ShowNews(check);
  if (!checking_) return;
  thread_ = std::thread([job, ports = ports_, w = screenWidth_, h = screenHeight_, window = Handle(), check] {
    RunJob(*job, ports, w, h, window, check);
  });
}

void DiagnosisWindow::RunJob(Job& job, DiagnosisPorts ports, int screenWidth, int screenHeight, HWND window,
                             WPARAM check) {
  for (const TargetRow& row : job.rows) {
    if (job.givenUp) return;
    DiagnosisInput input;
    input.script = job.withScript ? &job.script : nullptr;
    input.values = row.values;
    input.screenWidth = screenWidth;
    input.screenHeight = screenHeight;
    // A handle that is no number is no window: "不存在".
    const WindowHandle handle = static_cast<WindowHandle>(std::strtoull(row.handle.c_str(), nullptr, 10));
    const WindowDiagnosis diagnosis = DiagnoseWindow(ports, handle, input);
    {
      std::lock_guard lock(job.mutex);
      job.blocks.push_back(DiagnosisBlock(row, diagnosis));
      if (diagnosis.StandsInTheWay()) ++job.blocked;
    }
    // Only a note that there is news: the window reads the job.
    PostMessageW(window, kAppCheckNews, check, 0);
  }
}

void DiagnosisWindow::ShowNews(WPARAM check) {
  if (check != checks_ || !job_) return;  // news of a check given up
  std::string text = rows_.empty() ? "" : std::string(job_->withScript ? kWithScriptText : kWithoutScriptText) + "\n\n";
  size_t looked = 0, blocked = 0;
  {
    std::lock_guard lock(job_->mutex);
    for (const std::string& block : job_->blocks) text += block + "\n";
    looked = job_->blocks.size();
    blocked = job_->blocked;
  }
  std::string summary;
  if (rows_.empty()) {
    summary = kNoWindowsText;
  } else if (looked < rows_.size()) {
    summary = "正在检查第 " + std::to_string(looked + 1) + " 个窗口，共 " + std::to_string(rows_.size()) + " 个…";
  } else {
    summary = DiagnosisSummary(looked, blocked);
    checking_ = false;
    EnableWindow(controls_[dw::kRecheckButton], TRUE);
  }
  SetWindowTextUtf8(controls_[dw::kSummaryLabel], summary);
  SetWindowTextUtf8(controls_[dw::kFindingsBox], WithCrLf(text));
}

void DiagnosisWindow::StopCheck() {
  if (job_) job_->givenUp = true;
  // At most the window in hand (two seconds for one that does not answer).
  if (thread_.joinable()) thread_.join();
  checking_ = false;
}

void DiagnosisWindow::Close() {
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
}

void DiagnosisWindow::LayOut(int dpi) {
  dpi_ = dpi;
  controls_.ApplyLayout(dpi, fonts_.At(dpi));
}

LRESULT DiagnosisWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      controls_.Create(Handle(), dw::Layout(), {});
      LayOut(WindowDpi(Handle()));
      controls_.ShowPage(0);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      if (LOWORD(wParam) == dw::kRecheckButton && !checking_) Recheck();
      if (LOWORD(wParam) == dw::kCloseButton) Close();
      return 0;
    case kAppCheckNews: ShowNews(wParam); return 0;
    case WM_CLOSE:
      // Kept for the next check, with the findings it shows.
      Close();
      return 0;
    case WM_DPICHANGED:
      if (TakeSuggestedPlace(Handle(), lParam)) LayOut(HIWORD(wParam));
      return 0;
    default: return Window::HandleMessage(msg, wParam, lParam);
  }
}

}  // namespace vorrel
