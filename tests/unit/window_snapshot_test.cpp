#include "sync/window_snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/automation_object.h"
#include "automation/plugin_library.h"
#include "automation_rig.h"

namespace vorrel::testing {
namespace {

// Counts the questions about windows that reach the system below it.
class CountingWindows final : public ForwardingWindowSystem {
 public:
  using ForwardingWindowSystem::ForwardingWindowSystem;
  int questions = 0;
  bool IsWindow(WindowHandle w) override { return ++questions, ForwardingWindowSystem::IsWindow(w); }
  bool IsVisible(WindowHandle w) override { return ++questions, ForwardingWindowSystem::IsVisible(w); }
  bool IsEnabled(WindowHandle w) override { return ++questions, ForwardingWindowSystem::IsEnabled(w); }
  bool WindowRect(WindowHandle w, Rect& r) override { return ++questions, ForwardingWindowSystem::WindowRect(w, r); }
  WindowHandle FirstChild(WindowHandle w) override { return ++questions, ForwardingWindowSystem::FirstChild(w); }
  WindowHandle NextSibling(WindowHandle w) override { return ++questions, ForwardingWindowSystem::NextSibling(w); }
  WindowHandle RootWindow(WindowHandle w) override { return ++questions, ForwardingWindowSystem::RootWindow(w); }
  WindowOwner Owner(WindowHandle w) override { return ++questions, ForwardingWindowSystem::Owner(w); }
  bool IsDescendant(WindowHandle a, WindowHandle w) override {
    return ++questions, ForwardingWindowSystem::IsDescendant(a, w);
  }
  std::string ClassName(WindowHandle w) override { return ++questions, ForwardingWindowSystem::ClassName(w); }
  std::uint32_t WindowStyle(WindowHandle w) override { return ++questions, ForwardingWindowSystem::WindowStyle(w); }
  bool ClientToScreen(WindowHandle w, Point& p) override {
    return ++questions, ForwardingWindowSystem::ClientToScreen(w, p);
  }
  bool ScreenToClient(WindowHandle w, Point& p) override {
    return ++questions, ForwardingWindowSystem::ScreenToClient(w, p);
  }
  bool ClientSize(WindowHandle w, Point& s) override { return ++questions, ForwardingWindowSystem::ClientSize(w, s); }
};

// The rig's windows ("top" holding "button" holding "inner"), a second
// child of top, and a window of another program beside them.
struct Windows {
  Windows() {
    second = fake.AddWindow(top, {300, 300, 400, 400});
    fake.window(second).className = "Edit";
    fake.window(second).style = 0x0800;
    fake.window(second).visible = false;
    fake.window(inner).enabled = false;
    fake.window(inner).threadId = 11;  // a child of another thread, as embedded windows are
    other = fake.AddWindow(0, {600, 600, 700, 700});
  }
  AutomationRig rig;
  FakeSystem& fake = rig.fake;
  WindowHandle top = rig.top, button = rig.button, inner = rig.inner, second = 0, other = 0;
};

TEST(WindowSnapshot, AnswersEveryQuestionAsTheSystemWould) {
  Windows w;
  WindowSnapshot snapshot(w.fake, w.top);
  ASSERT_TRUE(snapshot.Refresh());
  EXPECT_EQ(snapshot.Held(), 4u);
  EXPECT_EQ(snapshot.RootClientSize(), (Point{400, 300}));
  const std::vector<WindowHandle> all = {w.top, w.button, w.inner, w.second, w.other};
  for (WindowHandle h : all) {
    SCOPED_TRACE(std::to_string(h));
    EXPECT_EQ(snapshot.IsWindow(h), w.fake.IsWindow(h));
    EXPECT_EQ(snapshot.IsVisible(h), w.fake.IsVisible(h));
    EXPECT_EQ(snapshot.IsEnabled(h), w.fake.IsEnabled(h));
    Rect a, b;
    EXPECT_EQ(snapshot.WindowRect(h, a), w.fake.WindowRect(h, b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(snapshot.FirstChild(h), w.fake.FirstChild(h));
    // (The fake knows no siblings of top-level windows.)
    if (h != w.top && h != w.other) {
      EXPECT_EQ(snapshot.NextSibling(h), w.fake.NextSibling(h));
    }
    EXPECT_EQ(snapshot.RootWindow(h), w.fake.RootWindow(h));
    EXPECT_EQ(snapshot.Owner(h).threadId, w.fake.Owner(h).threadId);
    EXPECT_EQ(snapshot.ClassName(h), w.fake.ClassName(h));
    EXPECT_EQ(snapshot.WindowStyle(h), w.fake.WindowStyle(h));
    Point p1{5, 7}, p2{5, 7};
    EXPECT_EQ(snapshot.ClientToScreen(h, p1), w.fake.ClientToScreen(h, p2));
    EXPECT_EQ(p1, p2);
    p1 = p2 = {150, 260};
    EXPECT_EQ(snapshot.ScreenToClient(h, p1), w.fake.ScreenToClient(h, p2));
    EXPECT_EQ(p1, p2);
    Point s1, s2;
    EXPECT_EQ(snapshot.ClientSize(h, s1), w.fake.ClientSize(h, s2));
    EXPECT_EQ(s1, s2);
    for (WindowHandle a2 : all) EXPECT_EQ(snapshot.IsDescendant(a2, h), w.fake.IsDescendant(a2, h)) << a2;
  }
}

TEST(WindowSnapshot, AClickThroughItAsksTheSystemNothingButThePost) {
  Windows w;
  CountingWindows counting(w.fake);
  WindowSnapshot snapshot(counting, w.top);
  ASSERT_TRUE(snapshot.Refresh());
  PluginLibrary plugin(w.fake);
  AutomationObject object(snapshot, w.fake, plugin);
  object.askHitTest = 0;
  object.buttonPressDelay = object.randomExtraDelay = 0;
  ASSERT_EQ(object.BindWindow(static_cast<std::intptr_t>(w.top), 3, 2, 1), 1);
  w.rig.Take();
  counting.questions = 0;
  object.pointerX = 20;
  object.pointerY = 30;
  object.LeftDown();
  object.LeftUp();
  EXPECT_EQ(counting.questions, 0);
  EXPECT_EQ(w.rig.Take(), (std::vector<std::string>{"P ldown 1 @button", "P lup 0 @button"}));
}

TEST(WindowSnapshot, ALookAgainSeesWhatChangedAndWindowsItDoesNotHoldAreAskedOfTheSystem) {
  Windows w;
  WindowSnapshot snapshot(w.fake, w.top);
  ASSERT_TRUE(snapshot.Refresh());
  PluginLibrary plugin(w.fake);
  AutomationObject object(snapshot, w.fake, plugin);
  object.askHitTest = 0;
  ASSERT_EQ(object.BindWindow(static_cast<std::intptr_t>(w.top), 3, 2, 1), 1);
  // A pop-up child opens over the button after the look (the child under a
  // point is the one whose corner lies nearest).
  const WindowHandle popup = w.fake.AddWindow(w.top, {115, 225, 250, 280});
  w.rig.names[popup] = "popup";
  EXPECT_TRUE(snapshot.IsWindow(popup)) << "not held, so asked of the system";
  EXPECT_TRUE(snapshot.IsDescendant(w.top, popup));
  w.rig.Take();
  object.MoveTo(20, 30);
  EXPECT_EQ(w.rig.Take(), std::vector<std::string>{"P move 0 @button"}) << "as it was at the look";
  ASSERT_TRUE(snapshot.Refresh());
  object.MoveTo(21, 30);
  EXPECT_EQ(w.rig.Take(), std::vector<std::string>{"P move 0 @popup"});

  w.fake.window(w.top).alive = false;
  EXPECT_FALSE(snapshot.Refresh());
  EXPECT_EQ(snapshot.Held(), 0u);
  EXPECT_FALSE(snapshot.IsWindow(w.top));
}

TEST(WindowSnapshot, AWindowWithTooManyChildrenIsNotHeldButStillAnsweredRight) {
  Windows w;
  for (size_t i = 0; i < WindowSnapshot::kMaxWindows; ++i) w.fake.AddWindow(w.second, {300, 300, 301, 301});
  WindowSnapshot snapshot(w.fake, w.top);
  ASSERT_TRUE(snapshot.Refresh());
  EXPECT_EQ(snapshot.Held(), 0u);
  EXPECT_EQ(snapshot.FirstChild(w.top), w.button);
  EXPECT_TRUE(snapshot.IsDescendant(w.top, w.inner));
}

}  // namespace
}  // namespace vorrel::testing
