// The record command over the real hooks.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/wide_win32.h"
#include "cli/console_win32.h"
#include "cli/record_command.h"
#include "cli/run_command.h"
#include "cli/runner_texts.h"
#include "cli/usage.h"
#include "engine/run_worker.h"
#include "recorder/recording_session_win32.h"
#include "script/script_file.h"

namespace vorrel {
namespace {

constexpr int kExitNothingRecorded = 1;
constexpr int kExitUsage = 2;
constexpr DWORD kPollMs = 30;

std::string TitleOf(HWND window) {
  wchar_t title[512] = {};
  GetWindowTextW(window, title, 512);
  return Narrow(title);
}

// The window the arguments name; null with `error` set when there is none.
HWND FindTarget(const RecordArguments& options, std::string& error, std::ostream& err) {
  if (!options.byKeyword) {
    HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(options.window));
    if (!IsWindow(window)) error = NotAWindowText(options.window);
    return IsWindow(window) ? window : nullptr;
  }
  RunOptions search;
  search.keywords = {options.keyword};
  const std::vector<TargetRow> rows = CollectTargets(SystemWindowTree(), search);
  if (rows.empty()) {
    error = NoTitleContainsText({options.keyword});
    return nullptr;
  }
  if (rows.size() > 1) {
    err << "vorrel-cli: 有" << rows.size() << "个窗口的标题含有" << Quoted(options.keyword)
        << "，录制第一个（vorrel-cli find 可以列出它们）\n";
  }
  return reinterpret_cast<HWND>(static_cast<intptr_t>(std::stoll(rows[0].handle)));
}

// Each notice once, as it first comes; the count of keys left out for an
// unknown place is told at the end, when it is complete.
void WriteNotices(const RecordingView& view, bool atEnd, bool (&told)[kRecordingNoticeCount], std::ostream& err) {
  for (const auto& [notice, count] : view.notices) {
    bool& done = told[static_cast<int>(notice)];
    if (done || (notice == RecordingNotice::kPlaceUncertain && !atEnd)) continue;
    done = true;
    err << "vorrel-cli: " << NoticeText(notice, count) << '\n';
    err.flush();
  }
}

}  // namespace

int RunRecordCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RecordArguments options;
  std::string problem;
  if (!ParseRecordArguments(args, options, problem)) {
    err << "vorrel-cli: " << problem << '\n' << CommandUsage("record");
    return kExitUsage;
  }
  HWND target = FindTarget(options, problem, err);
  if (!target) {
    err << "vorrel-cli: " << problem << '\n';
    return kExitUsage;
  }
  auto owned = std::make_unique<RecordingSession>(target, SystemRecordingOptions(options.delays, kPauseAfterLineMs));
  RecordingSession& session = *owned;
  if (!session.Start(problem)) {
    err << "vorrel-cli: " << CannotStartRecordingText(problem) << '\n';
    return kExitUsage;
  }
  TakeOverInterrupts(GetCurrentThreadId());
  err << "vorrel-cli: 正在录制窗口【" << reinterpret_cast<intptr_t>(target) << "】"
      << Quoted(OneLineTitle(TitleOf(target))) << "，按 Ctrl+C 结束";
  if (options.seconds > 0) err << "（或者等 " << options.seconds << " 秒）";
  err << '\n';
  err.flush();

  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(options.seconds) * 1000;
  RecordingView view;
  bool told[kRecordingNoticeCount] = {};
  while (Interrupts() == 0 && (options.seconds == 0 || GetTickCount64() < end)) {
    // Woken early by Ctrl+C (a WM_NULL to this thread).
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    session.Read(SIZE_MAX, view);
    WriteNotices(view, false, told, err);
    if (view.ended) break;  // the window closed, or the hooks stopped working
  }
  // A worker that waits on a program that stopped answering is left to the
  // process's end, with what it recorded so far written.
  if (!session.Stop(5000)) owned.release();
  session.Read(SIZE_MAX, view);
  WriteNotices(view, true, told, err);
  if (view.end != RecordingEnd::kStopped) err << "vorrel-cli: " << RecordingEndText(view.end) << '\n';

  WipedString recorded = session.ScriptText();
  session.WipeLines();
  struct WipeAtReturn {
    WipedString& text;
    ~WipeAtReturn() { WipeString(text); }
  } wipe{recorded};
  const std::string_view script = recorded;
  const size_t lines = view.lineCount;
  if (lines == 0) {
    err << "vorrel-cli: 没有录到任何动作\n";
    return kExitNothingRecorded;
  }
  // The script goes to standard output as text; the output's edge writes it
  // as the script file holds it (code page 936) when it is redirected.
  if (options.outPath.empty()) {
    std::string bytes, unencodable;
    if (!EncodeScriptFile(script, bytes, unencodable)) {
      err << "vorrel-cli: " << UnencodableCharactersText(unencodable) << '\n';
      return kExitUsage;
    }
    out << script;
    out.flush();
  } else if (!WriteScriptFile(options.outPath, script, problem)) {
    // Nothing recorded is lost: the script goes to standard output instead.
    err << "vorrel-cli: " << ScriptNotSavedText(options.outPath, problem) << "，改为写到标准输出\n";
    out << script;
    out.flush();
    return kExitUsage;
  }
  err << "vorrel-cli: 录制了 " << lines << " 行" << (options.outPath.empty() ? "" : "，已写入 " + options.outPath)
      << '\n';
  return 0;
}

}  // namespace vorrel
