#include "recorder/recording_session_win32.h"

#include <cwctype>

namespace vorrel {
namespace {

bool IsInside(HWND target, HWND window) { return window && (window == target || IsChild(target, window)); }

// An edit control that shows what is typed as dots.
bool IsPasswordBox(HWND window) {
  wchar_t name[64] = {};
  if (!window || !GetClassNameW(window, name, 64)) return false;
  std::wstring lower(name);
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  return lower.find(L"edit") != std::wstring::npos && (GetWindowLongW(window, GWL_STYLE) & ES_PASSWORD) != 0;
}

bool IsDown(uint32_t message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

// The window the input concerns, asked a few milliseconds after it came:
// the window under the point for the mouse, the focus window for keys.
HWND WindowOf(const HookRecord& r) {
  if (r.message >= WM_KEYFIRST && r.message <= WM_KEYLAST) {
    GUITHREADINFO focus{};
    focus.cbSize = sizeof focus;
    return GetGUIThreadInfo(0, &focus) ? focus.hwndFocus : nullptr;
  }
  return WindowFromPoint(POINT{r.x, r.y});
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

bool RecordingSession::Poll() {
  records_.clear();
  if (hooks_.Drain(records_) > 0) translator_.NoteLostInput();
  if (records_.empty()) return false;
  const size_t before = translator_.Lines().size();
  const std::string last = before ? translator_.Lines().back() : std::string();
  for (const HookRecord& record : records_) {
    InputEvent event;
    if (ToEvent(record, event)) translator_.Add(event);
  }
  const auto& lines = translator_.Lines();
  return lines.size() != before || (before && lines.back() != last);
}

bool RecordingSession::ToEvent(const HookRecord& r, InputEvent& e) {
  e.timeMs = r.timeMs;
  const HWND window = WindowOf(r);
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
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP: {
      e.kind = IsDown(r.message) ? InputKind::kKeyDown : InputKind::kKeyUp;
      e.virtualKey = static_cast<int>(r.data & 0xFF);
      e.inTarget = IsInside(target_, window) || IsChild(window, target_);
      if (e.kind == InputKind::kKeyDown && e.inTarget) {
        e.passwordBox = IsPasswordBox(window);
        e.inputMethod = e.virtualKey == VK_PROCESSKEY || e.virtualKey == VK_PACKET;
        e.character = CharacterOf(r, window);
      }
      if (e.virtualKey == VK_SHIFT || e.virtualKey == VK_LSHIFT || e.virtualKey == VK_RSHIFT) {
        keys_[VK_SHIFT] = keys_[e.virtualKey] = e.kind == InputKind::kKeyDown ? 0x80 : 0;
      }
      if (e.virtualKey == VK_CAPITAL && e.kind == InputKind::kKeyDown) keys_[VK_CAPITAL] ^= 1;
      return true;
    }
    default:
      return false;  // side buttons, the sideways wheel
  }
  e.button = (r.message == WM_LBUTTONDOWN || r.message == WM_LBUTTONUP)   ? PressedButton::kLeft
             : (r.message == WM_RBUTTONDOWN || r.message == WM_RBUTTONUP) ? PressedButton::kRight
                                                                         : PressedButton::kMiddle;
  e.inTarget = IsInside(target_, window);
  POINT p{r.x, r.y};
  ScreenToClient(target_, &p);
  e.x = p.x;
  e.y = p.y;
  return true;
}

// The character the focus window's keyboard layout gives for the key with
// Shift and Caps Lock as they are; Ctrl and Alt are left out, they make a
// combination line anyway. Asked without touching the layout's dead-key
// state (flag 4), so the user's own typing is not disturbed.
char32_t RecordingSession::CharacterOf(const HookRecord& r, HWND focus) {
  if (!capsKnown_) {
    keys_[VK_CAPITAL] = (GetKeyState(VK_CAPITAL) & 1) ? 1 : 0;
    capsKnown_ = true;
  }
  const HKL layout = GetKeyboardLayout(GetWindowThreadProcessId(focus, nullptr));
  wchar_t buffer[8] = {};
  const int n = ToUnicodeEx(r.data & 0xFF, r.scanCode, keys_, buffer, 8, 4, layout);
  if (n != 1 && n != 2) return 0;
  if (n == 2 && buffer[0] >= 0xD800 && buffer[0] < 0xDC00 && buffer[1] >= 0xDC00 && buffer[1] < 0xE000) {
    return 0x10000 + ((static_cast<char32_t>(buffer[0]) - 0xD800) << 10) + (buffer[1] - 0xDC00);
  }
  return n == 1 ? buffer[0] : 0;
}

}  // namespace vorrel
