#include "recorder/recording_session_win32.h"

#include <objbase.h>

#include "recorder/focus_place_win32.h"

namespace vorrel {
namespace {

// How often the worker takes the queue.
constexpr DWORD kCycleMs = 20;
// Silence of the hook thread, or input the hooks were not asked about, for
// this long means the hooks no longer work.
constexpr int32_t kSilentMs = 700;
// How often the worker asks which desktop takes the input.
constexpr int32_t kDesktopCheckMs = 250;

int32_t Since(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }

bool IsInside(HWND target, HWND window) { return window && (window == target || IsChild(target, window)); }
bool IsDown(uint32_t message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
HWND WindowOf(uint64_t handle) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(handle)); }

// What the system holds down now: the modifiers by side, and the logical
// buttons (the system answers for the physical ones).
SystemHeld ReadSystemHeld() {
  SystemHeld held;
  for (size_t i = 0; i < kHeldKeys.size(); ++i) held.keys[i] = (GetAsyncKeyState(kHeldKeys[i]) & 0x8000) != 0;
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  held.buttons[static_cast<size_t>(PressedButton::kLeft)] =
      (GetAsyncKeyState(swapped ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;
  held.buttons[static_cast<size_t>(PressedButton::kRight)] =
      (GetAsyncKeyState(swapped ? VK_LBUTTON : VK_RBUTTON) & 0x8000) != 0;
  held.buttons[static_cast<size_t>(PressedButton::kMiddle)] = (GetAsyncKeyState(VK_MBUTTON) & 0x8000) != 0;
  return held;
}

// Whether the desktop that takes the input is this thread's: not when the
// workstation is locked or a secure desktop (a UAC prompt) is up.
bool InputOnOurDesktop() {
  HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
  if (!input) return false;
  wchar_t inputName[64] = {}, ourName[64] = {};
  DWORD needed = 0;
  const bool named =
      GetUserObjectInformationW(input, UOI_NAME, inputName, sizeof inputName, &needed) &&
      GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, ourName, sizeof ourName, &needed);
  CloseDesktop(input);
  return named && lstrcmpiW(inputName, ourName) == 0;
}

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
  // A desktop check that fails from the start cannot tell a lock.
  checkDesktop_ = InputOnOurDesktop();
  lastCheck_ = lastDesktopCheck_ = lastLook_ = GetTickCount();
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
    if (const RecordingEnd broken = CheckHooks(); broken != RecordingEnd::kNone) {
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
  layout_ = GetKeyboardLayout(GetWindowThreadProcessId(GetForegroundWindow(), nullptr));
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
        NoteKeyState(e);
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
    NoteKeyState(e);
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
        e.character = CharacterOf(r);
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

void RecordingSession::NoteKeyState(const InputEvent& e) {
  if (e.kind != InputKind::kKeyDown && e.kind != InputKind::kKeyUp) return;
  const int vk = e.virtualKey;
  if (vk == VK_SHIFT || vk == VK_LSHIFT || vk == VK_RSHIFT) {
    const BYTE state = e.kind == InputKind::kKeyDown ? 0x80 : 0;
    if (vk == VK_SHIFT) {
      keys_[VK_LSHIFT] = keys_[VK_RSHIFT] = state;
    } else {
      keys_[vk] = state;
    }
    keys_[VK_SHIFT] = keys_[VK_LSHIFT] | keys_[VK_RSHIFT];
  }
  if (vk == VK_CAPITAL && e.kind == InputKind::kKeyDown && !e.fromSystemState) keys_[VK_CAPITAL] ^= 1;
}

// The character the foreground window's keyboard layout gives for the key
// with Shift and Caps Lock as they are; Ctrl and Alt are left out, they make
// a combination line anyway. Asked on this thread, which owns no windows
// and so no input context of the window system, without touching the
// layout's dead-key state (flag 4): the user's own typing is not disturbed.
char32_t RecordingSession::CharacterOf(const HookRecord& r) {
  if (!capsKnown_) {
    keys_[VK_CAPITAL] = (GetKeyState(VK_CAPITAL) & 1) ? 1 : 0;
    capsKnown_ = true;
  }
  wchar_t buffer[8] = {};
  const int n = ToUnicodeEx(r.data & 0xFF, r.scanCode, keys_, buffer, 8, 4, layout_);
  char32_t c = 0;
  if (n == 2 && buffer[0] >= 0xD800 && buffer[0] < 0xDC00 && buffer[1] >= 0xDC00 && buffer[1] < 0xE000) {
    c = 0x10000 + ((static_cast<char32_t>(buffer[0]) - 0xD800) << 10) + (buffer[1] - 0xDC00);
  } else if (n == 1) {
    c = buffer[0];
  }
  WipeBytes(buffer, sizeof buffer);
  return c;
}

RecordingEnd RecordingSession::CheckHooks() {
  const uint32_t now = GetTickCount();
  // Only a worker that itself ran on time can tell that the hook thread
  // did not (a machine that stalled both is no sign).
  const bool onTime = Since(lastCheck_, now) < 200;
  lastCheck_ = now;
  if (!onTime) return RecordingEnd::kNone;
  if (Since(hooks_.LastHeartbeat(), now) > kSilentMs) return RecordingEnd::kHookThreadHung;
  // The system counts input only after the hooks have seen it: several
  // inputs it counted, the last long after the hooks were last called,
  // passed them by. (One alone may be a program moving the pointer, which
  // no hook is asked about.)
  const uint32_t hookCall = hooks_.LastInputCall();
  if (hookCall != seenHookCall_) {
    seenHookCall_ = hookCall;
    inputsPassedBy_ = 0;
  }
  LASTINPUTINFO last{};
  last.cbSize = sizeof last;
  if (GetLastInputInfo(&last) && last.dwTime != seenLastInput_) {
    seenLastInput_ = last.dwTime;
    if (Since(hookCall, last.dwTime) > 0) ++inputsPassedBy_;
  }
  if (inputsPassedBy_ >= 3 && Since(hookCall, seenLastInput_) > kSilentMs) return RecordingEnd::kHooksRemoved;
  if (checkDesktop_ && Since(lastDesktopCheck_, now) >= kDesktopCheckMs) {
    lastDesktopCheck_ = now;
    if (!InputOnOurDesktop()) return RecordingEnd::kDesktopLocked;
  }
  return RecordingEnd::kNone;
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
  WipeBytes(keys_, sizeof keys_);
  capsKnown_ = false;
}

}  // namespace vorrel
