#include "recorder/recording_session_win32.h"

#include <objbase.h>

#include "recorder/focus_place_win32.h"

namespace vorrel {
namespace {

// How often the worker takes the queue.
constexpr DWORD kCycleMs = 20;
int32_t Since(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }

bool IsInside(HWND target, HWND window) { return window && (window == target || IsChild(target, window)); }
bool IsDown(uint32_t message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
HWND WindowOf(uint64_t handle) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(handle)); }

}  // namespace

RecordingOptions SystemRecordingOptions(bool delays, int linePauseMs) {
  RecordingOptions options;
  options.delays = delays;
  options.linePauseMs = linePauseMs;
  options.doubleClickMs = GetDoubleClickTime();
  options.doubleClickDistance = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
  options.dragDistance = GetSystemMetrics(SM_CXDRAG);
  return options;
}

RecordingSession::RecordingSession(HWND target, RecordingOptions options) : target_(target), translator_(options) {}

RecordingSession::~RecordingSession() {
  Stop();
  if (stopAsked_) CloseHandle(stopAsked_);
  std::lock_guard<std::mutex> lock(mutex_);
  translator_.Wipe();
}

bool RecordingSession::Start(std::string& error) {
  if (worker_) return true;
  stopAsked_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!stopAsked_) {
    error = "无法创建录制用的事件";
    return false;
  }
  if (!hooks_.Start(error)) return false;
  worker_ = CreateThread(nullptr, 0, WorkerMain, this, 0, nullptr);
  if (!worker_) {
    hooks_.Stop();
    error = "录制线程无法启动";
    return false;
  }
  return true;
}

void RecordingSession::RequestStop() {
  if (stopAsked_) SetEvent(stopAsked_);
}

bool RecordingSession::Stop(DWORD limitMs) {
  if (!worker_) return true;
  RequestStop();
  if (WaitForSingleObject(worker_, limitMs) != WAIT_OBJECT_0) return false;
  CloseHandle(worker_);
  worker_ = nullptr;
  return true;
}

void RecordingSession::Read(size_t fromLine, RecordingView& view) const {
  std::lock_guard<std::mutex> lock(mutex_);
  view.ended = ended_;
  view.end = end_;
  const WipedLines& lines = translator_.Lines();
  view.lineCount = lines.size();
  view.finalCount = translator_.FinalLineCount();
  WipeStrings(view.lines);
  for (size_t i = fromLine; i < lines.size(); ++i) view.lines.push_back(lines[i]);
  view.notices.clear();
  for (int n = 0; n < kRecordingNoticeCount; ++n) {
    const auto notice = static_cast<RecordingNotice>(n);
    if (const uint64_t count = translator_.NoticeCount(notice)) view.notices.emplace_back(notice, count);
  }
}

WipedString RecordingSession::ScriptText() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return translator_.ScriptText();
}

void RecordingSession::WipeLines() {
  std::lock_guard<std::mutex> lock(mutex_);
  translator_.Wipe();
}

DWORD WINAPI RecordingSession::WorkerMain(void* self) {
  static_cast<RecordingSession*>(self)->Work();
  return 0;
}

void RecordingSession::Work() {
  // For the accessible objects of focus windows.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  watch_.Begin();
  lastLook_ = GetTickCount();
  // Modifiers and buttons already held when the recording started.
  records_.clear();
  Take(records_, 0, ReadSystemHeld());
  RecordingEnd end = RecordingEnd::kStopped;
  for (;;) {
    if (WaitForSingleObject(stopAsked_, kCycleMs) == WAIT_OBJECT_0) break;
    Cycle();
    if (!IsWindow(target_)) {
      end = RecordingEnd::kTargetGone;
      break;
    }
    if (const RecordingEnd broken = watch_.Check(); broken != RecordingEnd::kNone) {
      end = broken;
      break;
    }
  }
  Finish(end);
  if (SUCCEEDED(com)) CoUninitialize();
}

void RecordingSession::Cycle() {
  // The system's state is read before the queue is taken: a change it shows
  // that the batch does not is one the hooks missed.
  const SystemHeld system = ReadSystemHeld();
  records_.clear();
  const uint64_t lost = hooks_.Drain(records_);
  Take(records_, lost, system);
}

void RecordingSession::Take(HookRecords& records, uint64_t lost, const SystemHeld& system) {
  characters_.BeginBatch();
  held_.BeginBatch();
  for (const HookRecord& r : records) {
    switch (r.kind) {
      case HookRecordKind::kFocus:
      case HookRecordKind::kForeground: {
        const bool foreground = r.kind == HookRecordKind::kForeground;
        placer_.AddFocus(r.stamp, PlaceOfFocus(target_, WindowOf(r.window), r.objectId, r.childId, !foreground),
                         foreground);
        if (static_cast<int32_t>(r.stamp - lastLook_) >= 0) focusSeen_ = WindowOf(r.window);
        break;
      }
      case HookRecordKind::kHeartbeat: placer_.AddHeartbeat(r.stamp); break;
      case HookRecordKind::kMouse:
      case HookRecordKind::kKey: {
        InputEvent e;
        if (!ToEvent(r, e)) break;
        held_.Saw(e);
        characters_.Note(e.kind, e.virtualKey, e.fromSystemState);
        placer_.AddInput(r.stamp, e);
        WipeObject(e);
        break;
      }
    }
  }
  WipeVector(records);
  LookAtFocus();
  events_.clear();
  held_.Reconcile(system, GetTickCount(), events_);
  for (const InputEvent& e : events_) {
    characters_.Note(e.kind, e.virtualKey, e.fromSystemState);
    placer_.AddInput(e.timeMs, e);
  }
  WipeVector(events_);
  placer_.TakeDecided(events_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (lost > 0) translator_.NoteLostInput();
    for (const InputEvent& e : events_) translator_.Add(e);
  }
  WipeVector(events_);
}

// Not every change of the focus comes as an event (Wine tells no change of
// the foreground window, nor a window brought back with the focus it had),
// so the focus is looked at too: a window found that no event told of got
// the focus at some time since the last look. No foreground window at all
// (for a moment while the foreground changes, and under Wine while the X
// focus moves, when keys still reach the window they would have reached)
// tells nothing.
void RecordingSession::LookAtFocus() {
  const uint32_t asked = GetTickCount();
  GUITHREADINFO now{};
  now.cbSize = sizeof now;
  const HWND window = GetGUIThreadInfo(0, &now) ? (now.hwndFocus ? now.hwndFocus : now.hwndActive) : nullptr;
  const uint32_t answered = GetTickCount();
  if (window && window != focusSeen_) {
    placer_.AddFocusBetween(lastLook_, answered, PlaceOfFocus(target_, window, OBJID_CLIENT, CHILDID_SELF, true));
    focusSeen_ = window;
  }
  placer_.AddLook(asked);
  lastLook_ = asked;
}

bool RecordingSession::ToEvent(const HookRecord& r, InputEvent& e) {
  e.timeMs = r.timeMs;
  switch (r.message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      e.kind = InputKind::kButtonDown;
      break;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
      e.kind = InputKind::kButtonUp;
      break;
    case WM_MOUSEWHEEL:
      e.kind = InputKind::kWheel;
      e.wheelDelta = static_cast<int16_t>(HIWORD(r.data));
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      e.kind = IsDown(r.message) ? InputKind::kKeyDown : InputKind::kKeyUp;
      e.virtualKey = static_cast<int>(r.data & 0xFF);
      if (e.kind == InputKind::kKeyDown) {
        e.inputMethod = e.virtualKey == VK_PROCESSKEY || e.virtualKey == VK_PACKET;
        e.character = characters_.Of(e.virtualKey, r.scanCode);
      }
      // Where the key went is the placer's to decide.
      return true;
    default:
      return false;  // side buttons, the sideways wheel
  }
  e.button = (r.message == WM_LBUTTONDOWN || r.message == WM_LBUTTONUP)   ? PressedButton::kLeft
             : (r.message == WM_RBUTTONDOWN || r.message == WM_RBUTTONUP) ? PressedButton::kRight
                                                                         : PressedButton::kMiddle;
  const HWND under = WindowFromPoint(POINT{r.x, r.y});
  e.inTarget = IsInside(target_, under);
  e.root = under ? static_cast<uint64_t>(reinterpret_cast<uintptr_t>(GetAncestor(under, GA_ROOT))) : 0;
  POINT p{r.x, r.y};
  ScreenToClient(target_, &p);
  e.x = p.x;
  e.y = p.y;
  return true;
}

void RecordingSession::Finish(RecordingEnd end) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    end_ = end;  // the owner may say so before the last lines are in
  }
  records_.clear();
  if (Interrupted(end)) {
    hooks_.Stop(&records_, end == RecordingEnd::kHookThreadHung);
  } else {
    // No more input; the focus changes and heartbeats still come, until
    // every key held is decided.
    hooks_.StopInput();
    const uint32_t start = GetTickCount();
    while (placer_.Waiting() && Since(start, GetTickCount()) < static_cast<int32_t>(kSettleMs) + 500) {
      Sleep(kCycleMs);
      Cycle();
    }
    records_.clear();
    hooks_.Stop(&records_);
  }
  Take(records_, 0, ReadSystemHeld());
  placer_.Finish(events_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const InputEvent& e : events_) translator_.Add(e);
    ended_ = true;
  }
  WipeVector(events_);
  WipeVector(records_);
  placer_.Wipe();
  held_ = HeldInputs();
  characters_.Wipe();
}

}  // namespace vorrel
