// A window system that hands every call on to another one: the base of a
// decorator that answers or watches some calls and keeps the rest as they
// are (window_snapshot.h, tests and benchmarks that watch the real system).
#pragma once

#include "automation/window_system.h"

namespace vorrel {

class ForwardingWindowSystem : public WindowSystem {
 public:
  explicit ForwardingWindowSystem(WindowSystem& real) : real_(real) {}

  void Post(WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) override { real_.Post(w, m, wp, lp); }
  SendOutcome Send(WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp, int t, unsigned f) override {
    return real_.Send(w, m, wp, lp, t, f);
  }
  bool IsWindow(WindowHandle w) override { return real_.IsWindow(w); }
  bool IsVisible(WindowHandle w) override { return real_.IsVisible(w); }
  bool IsEnabled(WindowHandle w) override { return real_.IsEnabled(w); }
  bool WindowRect(WindowHandle w, Rect& r) override { return real_.WindowRect(w, r); }
  WindowHandle FirstChild(WindowHandle w) override { return real_.FirstChild(w); }
  WindowHandle NextSibling(WindowHandle w) override { return real_.NextSibling(w); }
  WindowHandle RootWindow(WindowHandle w) override { return real_.RootWindow(w); }
  WindowHandle DesktopWindow() override { return real_.DesktopWindow(); }
  WindowOwner Owner(WindowHandle w) override { return real_.Owner(w); }
  bool IsDescendant(WindowHandle a, WindowHandle w) override { return real_.IsDescendant(a, w); }
  std::string ClassName(WindowHandle w) override { return real_.ClassName(w); }
  std::uint32_t WindowStyle(WindowHandle w) override { return real_.WindowStyle(w); }
  WindowHandle FocusOfThread(std::uint32_t t) override { return real_.FocusOfThread(t); }
  bool ClientToScreen(WindowHandle w, Point& p) override { return real_.ClientToScreen(w, p); }
  bool ScreenToClient(WindowHandle w, Point& p) override { return real_.ScreenToClient(w, p); }
  bool ClientSize(WindowHandle w, Point& s) override { return real_.ClientSize(w, s); }
  Point CursorPosition() override { return real_.CursorPosition(); }
  Point PrimaryScreenSize() override { return real_.PrimaryScreenSize(); }
  unsigned RegisterMessage(std::string_view name) override { return real_.RegisterMessage(name); }
  int MapVirtualKeyToScan(int k) override { return real_.MapVirtualKeyToScan(k); }
  int CharacterScanCode(char16_t unit) override { return real_.CharacterScanCode(unit); }
  bool CapsLockOn() override { return real_.CapsLockOn(); }
  int AnsiCodePage() override { return real_.AnsiCodePage(); }
  void InjectMouse(const RealMouseInput& i) override { real_.InjectMouse(i); }
  void InjectKey(const RealKeyInput& i) override { real_.InjectKey(i); }
  void PumpMessages() override { real_.PumpMessages(); }
  std::uint32_t CurrentThreadId() override { return real_.CurrentThreadId(); }
  bool AttachInput(std::uint32_t from, std::uint32_t to, bool on) override { return real_.AttachInput(from, to, on); }
  bool ChangeKeyState(std::span<const KeyStateChange> c) override { return real_.ChangeKeyState(c); }
  bool IsHung(WindowHandle w) override { return real_.IsHung(w); }
  void ShowInformation(std::string_view text) override { real_.ShowInformation(text); }
  WindowSystem& Underlying() override { return real_.Underlying(); }

 protected:
  WindowSystem& Real() { return real_; }

 private:
  WindowSystem& real_;
};

}  // namespace vorrel
