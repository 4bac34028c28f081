// Keyboard operations: key messages with their scan codes, held keys, and
// typed characters.
#include <string>
#include <utility>

#include "automation/automation_object.h"
#include "automation/window_messages.h"
#include "base/text_codec.h"

namespace vorrel {

namespace {

constexpr int kWaitedKeyTimeoutMs = 1000;
constexpr int kDefaultTypingInterval = 25;

bool IsKeyCode(int code) { return code >= 1 && code <= 256; }

struct ScanEntry {
  int virtualKey;
  int scan;
};

// Keys whose scan byte the layout mapping gets wrong or leaves without the
// extended mark (0x80).
constexpr ScanEntry kScanTable[] = {
    {0xA0, 0x2A}, {0xA1, 0x36}, {0xA2, 0x1D}, {0xA3, 0x9D}, {0xA4, 0x38}, {0xA5, 0xB8},
    {0x90, 0xC5}, {0x24, 0xC7}, {0x5B, 0xDB}, {0x5C, 0xDC}, {0x5E, 0xDE}, {0x26, 0xC8},
    {0x21, 0xC9}, {0x25, 0xCB}, {0x27, 0xCD}, {0x23, 0xCF}, {0x28, 0xD0}, {0x22, 0xD1},
    {0x2D, 0xD2}, {0x2E, 0xD3}, {0x5D, 0xDD}, {0x6F, 0xB5},
};

// The keys of the paced typing path on a US layout: the key and whether
// Shift goes with it.
struct TypedKey {
  int virtualKey = 0;
  bool shift = false;
};

TypedKey UsLayoutKey(char32_t c) {
  if (c >= U'a' && c <= U'z') return {static_cast<int>(c - 0x20), false};
  if (c >= U'A' && c <= U'Z') return {static_cast<int>(c), true};
  if (c >= U'0' && c <= U'9') return {static_cast<int>(c), false};
  static constexpr std::u32string_view kPlain = U" ;=,-./`[\\]'";
  static constexpr int kPlainKeys[] = {0x20, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE};
  static constexpr std::u32string_view kShifted = U")!@#$%^&*(:+<_>?~{|}\"";
  static constexpr int kShiftedKeys[] = {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xBA,
                                         0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE};
  if (const size_t i = kPlain.find(c); i != std::u32string_view::npos) return {kPlainKeys[i], false};
  if (const size_t i = kShifted.find(c); i != std::u32string_view::npos) return {kShiftedKeys[i], true};
  return {};
}

std::string Utf8Of(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

}  // namespace

WindowHandle AutomationObject::KeyWindow() {
  // Real input (mode 0) goes wherever the system sends it.
  return keyboardMode == 0 ? targetWindow : keyboard_.For(targetWindow);
}

int AutomationObject::KeyScanCode(int code) {
  for (const ScanEntry& e : kScanTable) {
    if (e.virtualKey == code) return e.scan;
  }
  return windows_.MapVirtualKeyToScan(code & 0xFF) & 0xFF;
}

std::intptr_t AutomationObject::KeyMessageLParam(int code, unsigned message) {
  std::uint32_t value = (static_cast<std::uint32_t>(KeyScanCode(code)) << 16) | 1u;
  if (message == msg::kKeyUp) value |= 0xC0000000u;
  return static_cast<std::intptr_t>(value);
}

void AutomationObject::SendKeyMessages(WindowHandle window, const std::string& downs, const std::string& ups,
                                       int delay, int extra, int wait) {
  // Each key as the system makes it for a user: under Alt, system keys.
  const auto deliver = [&](bool up, int k) {
    const KeyMessage m = keyMessages_.Next(k, KeyScanCode(k), up);
    pacer_.BeforeMessage();
    if (wait == 0) {
      PostInput(window, m.message, static_cast<std::uintptr_t>(k), m.lParam);
    } else {
      SendInputWaiting(window, m.message, static_cast<std::uintptr_t>(k), m.lParam, kWaitedKeyTimeoutMs);
    }
  };
  // Paced from the message before, but over before the key state changes.
  const auto pause = [&] {
    pacer_.PauseFor(delay + RandomBetween(0, extra));
    pacer_.WaitPending();
  };
  // A modifier shows down in the target thread's key state from just before
  // its down message until the pause after its up message has passed, so
  // the target has handled the keys sent under it before it goes up.
  const bool share = shareKeyState != 0;
  for (unsigned char k : downs) {
    keyShare_.Refresh(share);
    keyShare_.Down(window, k, share);
    deliver(false, k);
    pause();
  }
  for (size_t i = 0; i < ups.size(); ++i) {
    const unsigned char k = static_cast<unsigned char>(ups[i]);
    keyShare_.Refresh(share);
    deliver(true, k);
    if (i + 1 < ups.size()) pause();
    keyShare_.Up(k);
  }
}

void AutomationObject::InjectKeys(const std::string& downs, const std::string& ups, int delay, int extra,
                                  bool legacy) {
  const auto inject = [&](int k, bool up) {
    pacer_.BeforeMessage();
    const int scan = KeyScanCode(k);
    windows_.InjectKey({k, scan & 0x7F, up, scan >= 0x80, legacy});
  };
  const auto pause = [&] { pacer_.PauseFor(delay + RandomBetween(0, extra)); };
  for (unsigned char k : downs) {
    inject(k, false);
    if (!ups.empty()) pause();
  }
  for (size_t i = 0; i < ups.size(); ++i) {
    inject(static_cast<unsigned char>(ups[i]), true);
    if (i + 1 < ups.size()) pause();
  }
}

void AutomationObject::SendKeys(WindowHandle window, int code, int mask, int mode, int pressType, int delay,
                                int extra, int wait) {
  if (!IsKeyCode(code)) return;
  const InputPacer::Operation operation(pacer_);
  // Codes travel as bytes: 256 is the one code that does not fit, and no
  // key has it.
  std::string modifiers;
  if (mask & 1) modifiers += static_cast<char>(vk::kMenu);
  if (mask & 2) modifiers += static_cast<char>(vk::kControl);
  if (mask & 4) modifiers += static_cast<char>(vk::kShift);
  std::string downs = modifiers;
  std::string ups = modifiers;
  if (code < 256) {
    if (pressType == kPressDownOnly || pressType == kPressDownUp) downs += static_cast<char>(code);
    if (pressType == kPressUpOnly || pressType == kPressDownUp) ups += static_cast<char>(code);
  }
  if (mode == 0 || mode == -1) {
    InjectKeys(downs, ups, delay, extra, mode == -1);
  } else if (mode != 2) {
    // Mode 2 (a second thread) is not offered: keys then send nothing.
    SendKeyMessages(window, downs, ups, delay, extra, wait);
  }
}

namespace {

int KeyMode(int keyboardMode, int alternateRealInput) {
  return keyboardMode == 0 && alternateRealInput == 1 ? -1 : keyboardMode;
}

void SetHeld(std::array<std::uint8_t, 257>& keyState, int code, std::uint8_t value) {
  keyState[code] = value;
  if (code == vk::kShift) keyState[vk::kLShift] = keyState[vk::kRShift] = value;
  if (code == vk::kControl) keyState[vk::kLControl] = keyState[vk::kRControl] = value;
  if (code == vk::kMenu) keyState[vk::kLMenu] = keyState[vk::kRMenu] = value;
}

}  // namespace

void AutomationObject::KeyDown(int code) {
  if (!Ready() || !IsKeyCode(code)) return;
  SetHeld(keyState, code, 0x80);
  heldAt_[code] = KeyWindow();
  SendKeys(heldAt_[code], code, 0, KeyMode(keyboardMode, alternateRealInput), kPressDownOnly, keyPressDelay,
           randomExtraDelay, waitForProcessing);
}

void AutomationObject::KeyUp(int code) {
  if (!Ready() || !IsKeyCode(code)) return;
  SetHeld(keyState, code, 0);
  const WindowHandle downAt = std::exchange(heldAt_[code], 0);
  SendKeys(downAt != 0 && windows_.IsWindow(downAt) ? downAt : KeyWindow(), code, 0,
           KeyMode(keyboardMode, alternateRealInput), kPressUpOnly, keyPressDelay, randomExtraDelay,
           waitForProcessing);
}

int AutomationObject::KeyPress(int code, int count) {
  if (count <= 0) count = 1;
  if (!Ready() || !IsKeyCode(code)) return count;
  for (int i = 0; i < count; ++i) {
    SendKeys(KeyWindow(), code, 0, KeyMode(keyboardMode, alternateRealInput), kPressDownUp, keyPressDelay,
             randomExtraDelay, waitForProcessing);
  }
  return count;
}

void AutomationObject::KeyPressWithModifiers(int code, int mask) {
  if (!Ready() || !IsKeyCode(code)) return;
  keyState[code] = 0;
  SendKeys(KeyWindow(), code, mask, KeyMode(keyboardMode, alternateRealInput), kPressDownUp, keyPressDelay,
           randomExtraDelay, waitForProcessing);
}

void AutomationObject::TypeCharacter(char32_t character) {
  PostCharacterMessages(character);
  // Letters and digits take the time of the key press a user makes for them.
  const bool keyed = (character >= U'a' && character <= U'z') || (character >= U'0' && character <= U'9');
  if (keyed) Pause(keyPressDelay);
}

void AutomationObject::PostCharacterMessages(char32_t character) {
  // Every typed character is a posted WM_CHAR, queued behind the clicks and
  // keys posted before it, so the target reads everything in the order the
  // script gave it. A key press would not do: the system makes its
  // character only when the target reads the key, and puts it at the back
  // of the queue, behind whatever was posted meanwhile; and a sent
  // character overtakes every posted message still queued. One UTF-16 unit
  // per message: the system joins a surrogate pair for a Unicode window and
  // hands an ANSI window the bytes of its code page.
  // Modifiers still held after a pause show in the key state again first.
  keyShare_.Refresh(shareKeyState != 0);
  const WindowHandle window = KeyWindow();
  for (char16_t unit : Utf8ToUtf16(Utf8Of(character))) {
    pacer_.BeforeMessage();
    PostInput(window, msg::kChar, unit, CharacterLParam(windows_, unit));
  }
}

void AutomationObject::SendCharacter(char32_t character) {
  if (!Ready()) return;
  const InputPacer::Operation operation(pacer_);
  if (keyboardMode != 0) {
    PostCharacterMessages(character);
    return;
  }
  InjectCharacter(character);
}

void AutomationObject::InjectCharacter(char32_t character) {
  for (char16_t unit : Utf8ToUtf16(Utf8Of(character))) {
    pacer_.BeforeMessage();
    windows_.InjectKey({0, unit, false, false, false, true});
    pacer_.BeforeMessage();
    windows_.InjectKey({0, unit, true, false, false, true});
  }
}

void AutomationObject::TypeCharacterPaced(char32_t character, int interval) {
  const TypedKey key = UsLayoutKey(character);
  if (key.virtualKey == 0 && keyboardMode != 0) {
    // Only real input (mode 0) may go to whatever window has the focus,
    // which is the user's own: elsewhere the bound window gets the
    // character as a message.
    PostCharacterMessages(character);
  } else if (key.virtualKey == 0) {
    InjectCharacter(character);
  } else if (key.shift) {
    KeyPressWithModifiers(key.virtualKey, 4);
  } else {
    KeyPress(key.virtualKey, 1);
  }
  Pause(interval);
}

void AutomationObject::TypeCharacters(std::string_view text, int interval) {
  if (interval <= 0) interval = kDefaultTypingInterval;
  if (!Ready() || text.empty()) return;
  const InputPacer::Operation operation(pacer_);
  if (windows_.CapsLockOn()) {
    KeyPress(vk::kCapital, 1);
    Pause(interval);
  }
  const bool paced = keyboardMode == 0 || keyboardMode == 2 || pluginAttached == 1;
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = NextCodePoint(text, pos);
    if (paced) {
      TypeCharacterPaced(c, interval);
    } else {
      TypeCharacter(c);
    }
  }
}

int AutomationObject::SendText(std::string_view text, int optionA, WindowHandle window, int optionB) {
  if (!Ready()) return 0;
  // Without a window of its own, sent text goes where typed keys go: a
  // program's main window hands it to the field a user's typing would reach,
  // where the frame itself would drop it. Real input (mode 0) keeps the
  // bound window.
  if (window == 0) window = keyboardMode == 0 ? boundWindow : KeyWindow();
  return plugin_.SendText(window, text, optionA, optionB);
}

}  // namespace vorrel
