// One follower's windows as they were when last looked at, so that passing
// a click on costs one message and no questions. Where a click lands (the
// child under its point, that child's client coordinates) and where keys go
// (keyboard_receiver.h) are decided from the windows' places, sizes, states,
// classes and styles; under Wine each such question about another process's
// window is a round trip to the Wine server, and a click into 88 windows
// asked about seventy of them in each. The follower's thread looks again
// off the path of the input (after its clicks, and every few seconds).
//
// Everything else (messages, the keyboard focus, key state) goes to the
// real system, as do questions about windows the snapshot does not hold.
// One thread uses a snapshot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/forwarding_window_system.h"

namespace vorrel {

class WindowSnapshot final : public ForwardingWindowSystem {
 public:
  // A window with more descendants than this is not held: every question
  // about it goes to the real system.
  static constexpr size_t kMaxWindows = 512;

  WindowSnapshot(WindowSystem& real, WindowHandle root);

  // Looks at the root and its descendants anew. False when the root has
  // gone (then nothing is held).
  bool Refresh();
  // The root's client size at the last look.
  Point RootClientSize() const { return rootClientSize_; }
  size_t Held() const { return nodes_.size(); }

  bool IsWindow(WindowHandle w) override;
  bool IsVisible(WindowHandle w) override;
  bool IsEnabled(WindowHandle w) override;
  bool WindowRect(WindowHandle w, Rect& r) override;
  WindowHandle FirstChild(WindowHandle w) override;
  WindowHandle NextSibling(WindowHandle w) override;
  WindowHandle RootWindow(WindowHandle w) override;
  WindowOwner Owner(WindowHandle w) override;
  bool IsDescendant(WindowHandle ancestor, WindowHandle w) override;
  std::string ClassName(WindowHandle w) override;
  std::uint32_t WindowStyle(WindowHandle w) override;
  bool ClientToScreen(WindowHandle w, Point& p) override;
  bool ScreenToClient(WindowHandle w, Point& p) override;
  bool ClientSize(WindowHandle w, Point& s) override;

 private:
  static constexpr size_t kNone = SIZE_MAX;
  struct Node {
    WindowHandle handle = 0;
    size_t parent = kNone;
    WindowHandle firstChild = 0;
    WindowHandle nextSibling = 0;  // 0 for the root: its siblings are not held
    bool visible = false;
    bool enabled = false;
    Rect rect;
    Point clientOrigin;
    Point clientSize;
    std::uint32_t style = 0;
    std::string className;
    WindowOwner owner;
  };
  // A window's class and owner never change: asked once for the handle.
  struct Kept {
    std::string className;
    WindowOwner owner;
  };

  const Node* Find(WindowHandle w) const;
  bool Look(WindowHandle w, size_t parent);

  WindowHandle root_;
  WindowHandle rootOfRoot_ = 0;
  Point rootClientSize_;
  std::vector<Node> nodes_;
  std::unordered_map<WindowHandle, size_t> index_;
  std::unordered_map<WindowHandle, Kept> kept_;
};

}  // namespace vorrel
