// Mouse operations: the pointer, the held buttons and the message sequences
// that a click, press, release, move or wheel turn becomes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "automation/automation_object.h"
#include "automation/private_messages.h"
#include "automation/window_messages.h"

namespace vorrel {

namespace {

constexpr int kNcHitTestPlugin = -18;
constexpr int kWaitedMessageTimeoutMs = 500;
constexpr unsigned kWheelUpHigh = 120;
constexpr unsigned kWheelDownHigh = 0xFF88;  // -120

// Mouse-event flags of real input.
constexpr unsigned kRealMove = 0x0001;
constexpr unsigned kRealAbsolute = 0x8000;
constexpr unsigned kRealWheel = 0x0800;
constexpr unsigned kRealDown[] = {0x0002, 0x0008, 0x0020};
constexpr unsigned kRealUp[] = {0x0004, 0x0010, 0x0040};

std::intptr_t PackPoint(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFF));
}

int NormalisedAbsolute(int value, int screenExtent) {
  const int range = screenExtent > 1 ? screenExtent - 1 : 1;
  return static_cast<int>(std::ceil(static_cast<double>(value) * 65535.0 / range));
}

}  // namespace

unsigned AutomationObject::ButtonStateFlags(bool excludeLeft, bool excludeRight, bool excludeMiddle) const {
  // Either side of a modifier counts: a held right Ctrl or left Shift is
  // still Ctrl or Shift to the window.
  unsigned flags = 0;
  if (keyState[vk::kControl] || keyState[vk::kLControl] || keyState[vk::kRControl]) flags |= msg::kMkControl;
  if (keyState[vk::kShift] || keyState[vk::kLShift] || keyState[vk::kRShift]) flags |= msg::kMkShift;
  if (!excludeLeft && keyState[vk::kLButton]) flags |= msg::kMkLButton;
  if (!excludeRight && keyState[vk::kRButton]) flags |= msg::kMkRButton;
  if (!excludeMiddle && keyState[vk::kMButton]) flags |= msg::kMkMButton;
  return flags;
}

void AutomationObject::SendMouseAction(WindowHandle window, int x, int y, int button, int kind) {
  const std::intptr_t point = PackPoint(x, y);
  if (askHitTest != 0) {
    const PrivateMessages messages = RegisterPrivateMessages(windows_);
    SendInputWaiting(targetWindow, messages.command, static_cast<std::uintptr_t>(kNcHitTestPlugin),
                     static_cast<std::intptr_t>(window), kDefaultSendTimeoutMs);
    if (pluginAttached == 1) {
      SendInputWaiting(window, messages.command, static_cast<std::uintptr_t>(kind == kMouseMove ? -1 : -2), point,
                       kDefaultSendTimeoutMs);
    } else {
      SendInputWaiting(window, msg::kNcHitTest, 0, point, kDefaultSendTimeoutMs);
    }
  }

  const auto deliver = [&](unsigned message, unsigned wParam, int waitMs = kWaitedMessageTimeoutMs) {
    pacer_.BeforeMessage();
    if (waitForProcessing == 1) {
      SendInputWaiting(window, message, wParam, point, waitMs);
    } else {
      PostInput(window, message, wParam, point);
    }
  };
  const auto pause = [&] { Pause(buttonPressDelay); };
  const unsigned all = ButtonStateFlags(false, false, false);
  const unsigned noLeft = ButtonStateFlags(true, false, false);
  const unsigned noRight = ButtonStateFlags(false, true, false);

  if (kind == kMouseMove) {
    deliver(msg::kMouseMove, all);
    return;
  }
  switch (button * 10 + kind) {
    case kButtonLeft * 10 + kMouseDown:
      deliver(msg::kLButtonDown, noLeft | msg::kMkLButton);
      break;
    case kButtonLeft * 10 + kMouseUp:
      deliver(msg::kLButtonUp, noLeft);
      break;
    case kButtonLeft * 10 + kMouseClick:
      deliver(msg::kLButtonDown, all | msg::kMkLButton);
      pause();
      deliver(msg::kLButtonUp, all);
      break;
    case kButtonLeft * 10 + kMouseDoubleDown: deliver(msg::kLButtonDblClk, noLeft | msg::kMkLButton); break;
    case kButtonRight * 10 + kMouseDoubleDown: deliver(msg::kRButtonDblClk, noRight | msg::kMkRButton); break;
    case kButtonMiddle * 10 + kMouseDoubleDown: deliver(msg::kMButtonDblClk, msg::kMkMButton); break;
    case kButtonLeft * 10 + kMouseDoubleClick:
      deliver(msg::kMouseMove, noLeft, kDefaultSendTimeoutMs);
      pause();
      deliver(msg::kLButtonDown, noLeft | msg::kMkLButton);
      pause();
      deliver(msg::kLButtonUp, noLeft);
      pause();
      deliver(msg::kMouseMove, noLeft);
      pause();
      deliver(msg::kLButtonDblClk, noLeft | msg::kMkLButton);
      pause();
      deliver(msg::kLButtonUp, noLeft);
      break;
    case kButtonRight * 10 + kMouseDown:
      deliver(msg::kRButtonDown, noRight | msg::kMkRButton);
      break;
    case kButtonRight * 10 + kMouseUp:
      deliver(msg::kRButtonUp, noRight);
      break;
    case kButtonRight * 10 + kMouseClick:
      deliver(msg::kRButtonDown, noRight | msg::kMkRButton);
      pause();
      deliver(msg::kRButtonUp, noRight);
      break;
    case kButtonRight * 10 + kMouseDoubleClick:
      deliver(msg::kRButtonDown, noRight | msg::kMkRButton);
      deliver(msg::kRButtonUp, noRight);
      deliver(msg::kRButtonDblClk, noRight);
      break;
    case kButtonMiddle * 10 + kMouseDown:
      deliver(msg::kMButtonDown, msg::kMkMButton);
      break;
    case kButtonMiddle * 10 + kMouseUp:
      deliver(msg::kMButtonUp, 0);
      break;
    case kButtonMiddle * 10 + kMouseClick:
      deliver(msg::kMButtonDown, msg::kMkMButton);
      pause();
      deliver(msg::kMButtonUp, 0);
      break;
    case kButtonMiddle * 10 + kMouseWheelUp:
    case kButtonMiddle * 10 + kMouseWheelDown: {
      Point screen{x, y};
      windows_.ClientToScreen(window, screen);
      const unsigned high = kind == kMouseWheelUp ? kWheelUpHigh : kWheelDownHigh;
      // The wheel message is never waited for, and it carries screen
      // coordinates as the system's own wheel messages do.
      pacer_.BeforeMessage();
      PostInput(window, msg::kMouseWheel, (high << 16) | all, PackPoint(screen.x, screen.y));
      break;
    }
    default:
      break;
  }
}

Point AutomationObject::PointerOnScreen() {
  Point screen{pointerX, pointerY};
  if (targetWindow != 0) windows_.ClientToScreen(targetWindow, screen);
  return screen;
}

void AutomationObject::RealMouseAction(int button, int kind) {
  const Point screen = PointerOnScreen();
  const Point extent = windows_.PrimaryScreenSize();
  const bool alternate = alternateRealInput == 1;
  const auto inject = [&](unsigned flags, int wheelData = 0) {
    pacer_.BeforeMessage();
    RealMouseInput input;
    input.alternate = alternate;
    input.wheelData = wheelData;
    if (alternate) {
      input.flags = flags;
      input.x = screen.x;
      input.y = screen.y;
    } else {
      input.flags = flags | kRealMove | kRealAbsolute;
      input.x = NormalisedAbsolute(screen.x, extent.x);
      input.y = NormalisedAbsolute(screen.y, extent.y);
    }
    windows_.InjectMouse(input);
  };
  const auto click = [&] {
    inject(kRealDown[button]);
    Pause(buttonPressDelay);
    inject(kRealUp[button]);
  };
  if (kind == kMouseMove) {
    inject(0);
    return;
  }
  if (button == kButtonMiddle && (kind == kMouseWheelUp || kind == kMouseWheelDown)) {
    inject(kRealWheel, kind == kMouseWheelUp ? 120 : -120);
    return;
  }
  if (button < kButtonLeft || button > kButtonMiddle) return;
  switch (kind) {
    case kMouseDown:
    case kMouseDoubleDown:  // the system makes the double click of real presses
      inject(kRealDown[button]);
      break;
    case kMouseUp:
      inject(kRealUp[button]);
      break;
    case kMouseClick:
      click();
      break;
    case kMouseDoubleClick:
      for (int i = 0; i < 2; ++i) {
        click();
        Pause(buttonPressDelay);
      }
      break;
    default:
      break;
  }
}

void AutomationObject::ActAtPointer(int button, int kind) {
  if (mouseMode == 0 || realInputOverride == 2 || realInputOverride == 3) {
    RealMouseAction(button, kind);
  } else if (mouseMode == 1 || mouseMode == 3) {
    SendMouseAction(targetWindow, pointerX, pointerY, button, kind);
  } else if (mouseMode == 2) {
    WindowHandle receiver = 0;
    Point client;
    if (!ReceiverAtPointer(receiver, client)) return;
    // A click in a field is where the user's typing would go next; a
    // release (the end of a drag) or a wheel turn moves no focus.
    if (kind == kMouseDown || kind == kMouseClick || kind == kMouseDoubleClick || kind == kMouseDoubleDown) {
      keyboard_.NotePress(targetWindow, receiver);
    }
    SendMouseAction(receiver, client.x, client.y, button, kind);
  }
}

void AutomationObject::SetPointer(int x, int y) {
  if (!Ready()) return;
  if (jitterX > 0) x += RandomBetween(0, jitterX);
  if (jitterY > 0) y += RandomBetween(0, jitterY);
  pointerX = x;
  pointerY = y;
  ActAtPointer(kButtonLeft, kMouseMove);
}

void AutomationObject::MoveTo(int x, int y) {
  if (!Ready()) return;
  const InputPacer::Operation operation(pacer_);
  if (smoothMove == 0) {
    SetPointer(x, y);
    return;
  }
  // Straight steps of about moveStep pixels, each followed by a random pause
  // between the two speeds.
  const int fromX = pointerX;
  const int fromY = pointerY;
  const double length = std::hypot(x - fromX, y - fromY);
  const int steps = std::max(1, static_cast<int>(length / std::max(1, moveStep)));
  for (int i = 1; i < steps; ++i) {
    SetPointer(fromX + (x - fromX) * i / steps, fromY + (y - fromY) * i / steps);
    pacer_.PauseFor(RandomBetween(moveSpeedMin, moveSpeedMax));
  }
  SetPointer(x, y);
}

void AutomationObject::LeftClickAt(int x, int y, int wait) {
  if (!Ready()) return;
  const InputPacer::Operation operation(pacer_);
  MoveTo(x, y);
  Pause(wait);
  LeftClick();
}

void AutomationObject::PressAtPointer(int stateKey, std::uint8_t state, int button, int kind) {
  if (!Ready()) return;
  const InputPacer::Operation operation(pacer_);
  if (stateKey != 0) keyState[stateKey] = state;
  ActAtPointer(button, kind);
}

void AutomationObject::LeftDown() { PressAtPointer(vk::kLButton, 0x80, kButtonLeft, kMouseDown); }
void AutomationObject::LeftUp() { PressAtPointer(vk::kLButton, 0, kButtonLeft, kMouseUp); }
void AutomationObject::LeftClick() { PressAtPointer(vk::kLButton, 0, kButtonLeft, kMouseClick); }
void AutomationObject::LeftDoubleClick() { PressAtPointer(vk::kLButton, 0, kButtonLeft, kMouseDoubleClick); }
void AutomationObject::RightDown() { PressAtPointer(vk::kRButton, 0x80, kButtonRight, kMouseDown); }
void AutomationObject::RightUp() { PressAtPointer(vk::kRButton, 0, kButtonRight, kMouseUp); }
void AutomationObject::RightClick() { PressAtPointer(vk::kRButton, 0, kButtonRight, kMouseClick); }
void AutomationObject::RightDoubleClick() { PressAtPointer(vk::kRButton, 0, kButtonRight, kMouseDoubleClick); }
void AutomationObject::MiddleDown() { PressAtPointer(vk::kMButton, 0x80, kButtonMiddle, kMouseDown); }
void AutomationObject::MiddleUp() { PressAtPointer(vk::kMButton, 0, kButtonMiddle, kMouseUp); }
void AutomationObject::DoubleClickDown(int button) {
  static constexpr int kStateKeys[] = {vk::kLButton, vk::kRButton, vk::kMButton};
  if (button < kButtonLeft || button > kButtonMiddle) return;
  PressAtPointer(kStateKeys[button], 0x80, button, kMouseDoubleDown);
}
void AutomationObject::MiddleClick() { PressAtPointer(vk::kMButton, 0, kButtonMiddle, kMouseClick); }
void AutomationObject::WheelUp() { PressAtPointer(0, 0, kButtonMiddle, kMouseWheelUp); }
void AutomationObject::WheelDown() { PressAtPointer(0, 0, kButtonMiddle, kMouseWheelDown); }

}  // namespace vorrel
