// Binding, mode choice and the shared delivery and timing routines.
#include "automation/automation_object.h"

#include <string>

#include "automation/image/find_image.h"
#include "automation/private_messages.h"
#include "automation/window_at_point.h"
#include "automation/window_messages.h"

namespace vorrel {

namespace {

constexpr int kBindCheckTimeoutMs = 10000;
constexpr int kUnbindNotice = -2;
constexpr int kUnbindNoticeParam = -1535;

}  // namespace

std::string BindFailedText(std::intptr_t window, bool windowFound) {
  return std::string(windowFound ? "绑定窗口失败：窗口没有响应。"
                                 : "绑定窗口失败：找不到这个窗口，或它不属于任何线程。") +
         "窗口句柄：" + std::to_string(window);
}

AutomationObject::AutomationObject(WindowSystem& windows, Clock& clock, PluginLibrary& plugin)
    : windows_(windows), clock_(clock), plugin_(plugin) {
  ApplyBinding(0, 0, 0, 1, 0);
}

int AutomationObject::BindWindow(std::intptr_t window, int displayModeArg, int mouseModeArg, int keyboardModeArg,
                                 int options, int /*extra*/) {
  RegisterPrivateMessages(windows_);
  ReleaseBinding();
  pluginAttached = 0;

  WindowHandle handle = 0;
  if (window == kDesktopWindowArgument) {
    handle = windows_.DesktopWindow();
    windowProcessId = -1;
  } else {
    handle = static_cast<WindowHandle>(window);
    const WindowOwner owner = windows_.Owner(handle);
    windowThreadId = owner.threadId;
    windowProcessId = owner.processId;
    if (owner.threadId == 0) {
      if (!silent) ShowBindError(BindFailedText(window, false));
      ReleaseBinding();
      return 0;
    }
  }
  // The whole time-out, not the system's guess at a hung thread: workers
  // that start together bind windows of one idle thread at the same moment,
  // and the guess would fail all but the first, leaving their windows
  // without input for the whole run.
  if (!windows_.Send(handle, msg::kNull, 0, 0, kBindCheckTimeoutMs, kSendWaitIfHung).delivered) {
    if (!silent) ShowBindError(BindFailedText(window, true));
    ReleaseBinding();
    return 0;
  }
  rootWindow = windows_.RootWindow(handle);
  boundWindow = handle;
  if (displayModeArg == 1 || displayModeArg == 3) plugin_.PrepareDisplay(rootWindow, displayModeArg);
  displayMode = displayModeArg;
  bindMouseMode = mouseModeArg;
  bindKeyboardMode = keyboardModeArg;
  bindOptions = options;
  // Attaching the plug-in library to the target process is not supported:
  // modes 4 act as 3, and every mode reaches the window by messages.
  ApplyBinding(handle, mouseModeArg == 4 ? 3 : mouseModeArg, keyboardModeArg == 4 ? 3 : keyboardModeArg, 1,
               pluginAttached);
  return 1;
}

void AutomationObject::ApplyBinding(WindowHandle window, int mouseModeArg, int keyboardModeArg, int activeValue,
                                    int pluginAttachedValue) {
  active = activeValue;
  pluginAttached = pluginAttachedValue;
  targetWindow = window;
  keyboardMode = keyboardModeArg;
  mouseMode = mouseModeArg;
  if (mouseModeArg != 0) {
    Point cursor = windows_.CursorPosition();
    if (windows_.ScreenToClient(window, cursor)) {
      pointerX = cursor.x;
      pointerY = cursor.y;
    }
  }
}

void AutomationObject::ReleaseBinding() {
  keyShare_.Forget();
  keyboard_.Forget();
  keyMessages_.Forget();
  heldAt_.fill(0);
  findImageMemory.reset();
  windowProcessId = -2;
  boundWindow = 0;
  rootWindow = 0;
  displayMode = 0;
  bindOptions = 0;
  pluginAttached = 0;
  ApplyBinding(0, 0, 0, 0, 0);
}

int AutomationObject::UnbindWindow() {
  const WindowHandle desktop = windows_.DesktopWindow();
  if (boundWindow != 0 && boundWindow != desktop) {
    const WindowHandle to = windows_.IsWindow(boundWindow) ? boundWindow : rootWindow;
    SendInputWaiting(to, RegisterPrivateMessages(windows_).control, static_cast<std::uintptr_t>(kUnbindNotice),
                     kUnbindNoticeParam, kDefaultSendTimeoutMs);
  }
  // The messages leave held keys as they are, but the target's thread must
  // not go on seeing modifiers down once nothing drives it any more.
  keyShare_.Forget();
  keyboard_.Forget();
  keyMessages_.Forget();
  heldAt_.fill(0);
  findImageMemory.reset();
  ApplyBinding(boundWindow, 0, 0, 0, 0);
  boundWindow = desktop;
  pluginAttached = 0;
  displayMode = 0;
  return 1;
}

void AutomationObject::ReleaseKeyState() { keyShare_.Release(); }

bool AutomationObject::Ready() { return active != 0 && (targetWindow == 0 || windows_.IsWindow(targetWindow)); }

int AutomationObject::RandomBetween(int low, int high) { return vorrel::RandomBetween(clock_, low, high); }

void AutomationObject::PreciseSleep(int ms) { clock_.PreciseSleep(ms); }

void AutomationObject::Pause(int base) { pacer_.PauseFor(base + RandomBetween(0, randomExtraDelay)); }

void AutomationObject::PostInput(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
  windows_.Post(window, message, wParam, lParam);
}

SendOutcome AutomationObject::SendInputWaiting(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                               std::intptr_t lParam, int timeoutMs, unsigned flags) {
  return windows_.Send(window, message, wParam, lParam, timeoutMs == 0 ? kDefaultSendTimeoutMs : timeoutMs, flags);
}

void AutomationObject::ShowBindError(std::string_view text) { windows_.ShowInformation(text); }

bool AutomationObject::ReceiverAtPointer(WindowHandle& receiver, Point& clientPoint) {
  Point screen{pointerX, pointerY};
  if (!windows_.ClientToScreen(targetWindow, screen)) return false;
  const WindowHandle found = WindowAtPoint(windows_, targetWindow, screen);
  if (found == 0) return false;
  clientPoint = screen;
  if (!windows_.ScreenToClient(found, clientPoint)) return false;
  receiver = found;
  return true;
}

}  // namespace vorrel
