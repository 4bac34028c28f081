// One automation object per target window: it binds to the window and turns
// mouse and keyboard actions into input for it. With the binding a run uses
// (display mode 3, mouse mode 2, keyboard mode 1) every action becomes window
// messages sent to the window, or to its child under the action's point, so
// a covered or background window receives them and the user keeps the real
// mouse and keyboard.
//
// The image search (FindImage) is a companion in automation/find_image.h that
// works on this object's public fields and calls its operations.
//
// An object is used by one thread at a time. All fields are plain values
// named as the system names them. The program builds objects over the real
// system, AutomationObject(SystemWindowSystem(), SystemClock(),
// SystemPluginLibrary()); tests build them over a fake window system and a
// virtual clock.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "automation/clock.h"
#include "automation/input_pacer.h"
#include "automation/key_messages.h"
#include "automation/key_state_share.h"
#include "automation/keyboard_receiver.h"
#include "automation/plugin_library.h"
#include "automation/window_system.h"

namespace vorrel {

// Mouse-action buttons and kinds of SendMouseAction.
enum MouseButton : int { kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 2 };
enum MouseKind : int {
  kMouseDown = 0,
  kMouseUp = 1,
  kMouseClick = 2,
  kMouseMove = 3,
  kMouseWheelUp = 4,
  kMouseWheelDown = 5,
  kMouseDoubleClick = 6,
  // The second press of a double click alone: the double-click message in
  // place of the down, as the system makes it for a window whose class
  // takes double clicks.
  kMouseDoubleDown = 7,
};

// Key press types of SendKeys.
enum KeyPressType : int { kPressDownOnly = 0, kPressUpOnly = 1, kPressDownUp = 2 };

// The desktop window given to BindWindow.
constexpr std::intptr_t kDesktopWindowArgument = -1;
constexpr int kDefaultSendTimeoutMs = 60000;

// Why BindWindow failed, as its box says it: no thread owns `window` (it is
// not there), or the window did not answer.
std::string BindFailedText(std::intptr_t window, bool windowFound);

struct FindImageMemory;

class AutomationObject {
 public:
  AutomationObject(WindowSystem& windows, Clock& clock, PluginLibrary& plugin);
  ~AutomationObject();  // beside FindImage, which knows its memory
  AutomationObject(const AutomationObject&) = delete;
  AutomationObject& operator=(const AutomationObject&) = delete;

  // --- Binding ---
  // `window` is a handle, or -1 for the desktop window. 1 bound, 0 failed.
  int BindWindow(std::intptr_t window, int displayMode, int mouseMode, int keyboardMode, int options = 0,
                 int extra = 0);
  int UnbindWindow();
  void ApplyBinding(WindowHandle window, int mouseMode, int keyboardMode, int activeValue, int pluginAttachedValue);
  void ReleaseBinding();

  // --- Mouse (coordinates are client coordinates of the bound window) ---
  void MoveTo(int x, int y);
  void LeftClickAt(int x, int y, int wait = 30);
  void LeftClick();
  void LeftDoubleClick();
  void RightClick();
  void RightDoubleClick();
  void LeftDown();
  void LeftUp();
  void RightDown();
  void RightUp();
  void MiddleDown();
  void MiddleUp();
  // The second press of a double click (the first was a press and a release
  // at the same place); the button stays down until its up. `button` is a
  // MouseButton.
  void DoubleClickDown(int button);
  void MiddleClick();
  void WheelUp();
  void WheelDown();

  // --- Keyboard (virtual-key codes 1 to 256; others send nothing) ---
  void KeyDown(int code);
  void KeyUp(int code);
  // Returns the count used (1 when count <= 0).
  int KeyPress(int code, int count = 1);
  // mask: 1 Alt, 2 Ctrl, 4 Shift.
  void KeyPressWithModifiers(int code, int mask);
  // `text` is UTF-8; interval <= 0 means 25 ms.
  void TypeCharacters(std::string_view text, int interval = 25);
  // One character as the typed-character messages (one per UTF-16 unit) to
  // where keys go, at once: no pause, and Caps Lock left as it is (the
  // character is the one to type, whatever the lock). For live
  // synchronising, which passes on what the user typed as it comes.
  void SendCharacter(char32_t character);
  // Hands the UTF-8 text to the plug-in library; window 0 = the bound window.
  // Returns the library's result (1 = success).
  int SendText(std::string_view text, int optionA, WindowHandle window = 0, int optionB = 0);

  // Undoes, from any thread, what this object set in its target thread's
  // key state while it held modifiers (see shareKeyState), and parts the
  // worker's input from that thread. For a run that ends, is interrupted or
  // is paused while a modifier is held; a worker that goes on sending keys
  // applies what it still holds again at its next key message.
  void ReleaseKeyState();

  // --- Shared routines and internal operations, public for the companions ---
  int RandomBetween(int low, int high);
  void PreciseSleep(int ms);
  // A pause of `base` plus the random extra of this object, paced from the
  // last input message (see InputPacer).
  void Pause(int base);
  InputPacer& pacer() { return pacer_; }
  void PostInput(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  // timeout 0 means 60 000 ms.
  SendOutcome SendInputWaiting(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                               int timeoutMs = 0, unsigned flags = kSendNormal);
  void ShowBindError(std::string_view text);

  void SetPointer(int x, int y);
  void SendMouseAction(WindowHandle window, int x, int y, int button, int kind);
  unsigned ButtonStateFlags(bool excludeLeft, bool excludeRight, bool excludeMiddle) const;
  void SendKeys(WindowHandle window, int code, int mask, int mode, int pressType, int delay, int extra, int wait);
  // Scan-code byte of a virtual key; extended keys carry 0x80.
  int KeyScanCode(int code);
  std::intptr_t KeyMessageLParam(int code, unsigned message);

  // --- Fields ---
  int active = 1;
  WindowHandle targetWindow = 0;
  WindowHandle boundWindow = 0;
  WindowHandle rootWindow = 0;
  std::int64_t windowThreadId = 0;
  std::int64_t windowProcessId = 0;
  int mouseMode = 0;
  int keyboardMode = 0;
  int displayMode = 0;
  int bindMouseMode = 0;
  int bindKeyboardMode = 0;
  int bindOptions = 0;
  int pointerX = 0;
  int pointerY = 0;
  // Indexed by virtual-key code 1..256; 0x80 = held down by this object.
  std::array<std::uint8_t, 257> keyState{};
  int keyPressDelay = 25;
  int buttonPressDelay = 25;
  int randomExtraDelay = 8;
  int waitForProcessing = 0;
  // 1 = before each mouse message the plug-in's notice and the window's
  // hit-test question are sent and waited for, as a run makes them; 0 = the
  // mouse messages alone. Live synchronising posts each event to many
  // windows at once and must not wait on any one of them.
  int askHitTest = 1;
  int pluginAttached = 0;
  int silent = 0;
  int smoothMove = 0;
  int moveStep = 0;
  int moveSpeedMin = 0;
  int moveSpeedMax = 0;
  int jitterX = 0;
  int jitterY = 0;
  int realInputOverride = 0;
  int alternateRealInput = 0;
  // 1 = in keyboard mode 1, while a Shift, Ctrl or Alt key is down by this
  // object's messages (a combination, or a held key), the target window's
  // thread sees it down too, so shortcuts such as Ctrl+A take effect in
  // programs that ask the key state; 0 = messages alone.
  int shareKeyState = 1;
  // What FindImage keeps between its calls while the object is bound
  // (templates read, capture memory); made by the first call, let go when
  // the binding ends, as 88 idle objects must not hold 88 captures.
  std::unique_ptr<FindImageMemory> findImageMemory;

  WindowSystem& windows() { return windows_; }
  Clock& clock() { return clock_; }
  PluginLibrary& plugin() { return plugin_; }

 private:
  // Active and the target window (if any) still exists: a closed window
  // makes every operation return at once instead of pausing for nothing.
  bool Ready();
  // The mode-table choice of every pointer operation.
  void ActAtPointer(int button, int kind);
  // A button operation: check, change the held state, act at the pointer.
  void PressAtPointer(int stateKey, std::uint8_t state, int button, int kind);
  // The child-window path: the receiver under the pointer and the pointer
  // in its client coordinates.
  bool ReceiverAtPointer(WindowHandle& receiver, Point& clientPoint);
  void RealMouseAction(int button, int kind);
  Point PointerOnScreen();
  // Where this object's key and character messages go now (see
  // keyboard_receiver.h).
  WindowHandle KeyWindow();
  void SendKeyMessages(WindowHandle window, const std::string& downs, const std::string& ups, int delay, int extra,
                       int wait);
  void InjectKeys(const std::string& downs, const std::string& ups, int delay, int extra, bool legacy);
  void TypeCharacter(char32_t character);
  void TypeCharacterPaced(char32_t character, int interval);
  // Posted WM_CHAR messages, one per UTF-16 unit, to where keys go.
  void PostCharacterMessages(char32_t character);
  // Real input of the character's UTF-16 units as typed characters, for
  // characters without a key.
  void InjectCharacter(char32_t character);

  WindowSystem& windows_;
  Clock& clock_;
  PluginLibrary& plugin_;
  KeyStateShare keyShare_{windows_};
  // Which modifiers this object's key messages have left down, for the kind
  // and context bit of the next one.
  KeyMessages keyMessages_;
  KeyboardReceiver keyboard_{windows_};
  // Where each held key's down message went: its up goes there too, though
  // a click since may have moved where new keys go.
  std::array<WindowHandle, 257> heldAt_{};
  InputPacer pacer_{clock_};
};

}  // namespace vorrel
