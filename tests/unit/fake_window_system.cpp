#include "fake_window_system.h"

#include <algorithm>

namespace vorrel::testing {

FakeSystem::FakeSystem() { windows_[kDesktop] = FakeWindow{0, {}, {0, 0, 1280, 1024}, {0, 0}, {1280, 1024}}; }

WindowHandle FakeSystem::AddWindow(WindowHandle parent, Rect outer, int border) {
  const WindowHandle handle = next_;
  next_ += 0x10;
  FakeWindow w;
  w.parent = parent;
  w.outer = outer;
  w.clientOrigin = {outer.left + border, outer.top + border};
  w.clientSize = {outer.right - outer.left - 2 * border, outer.bottom - outer.top - 2 * border};
  windows_[handle] = w;
  if (parent != 0) windows_.at(parent).children.push_back(handle);
  return handle;
}

bool FakeSystem::Alive(WindowHandle window) const {
  const auto it = windows_.find(window);
  return it != windows_.end() && it->second.alive;
}

void FakeSystem::Post(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!Alive(window)) return;
  trace.push_back({TraceEvent::kPost, nowUs / 1000, window, message, wParam, lParam, 0, 0, {}, nowUs});
}

SendOutcome FakeSystem::Send(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                             int timeoutMs, unsigned flags) {
  if (!Alive(window)) return {};
  trace.push_back({TraceEvent::kSend, nowUs / 1000, window, message, wParam, lParam, timeoutMs, flags, {}, nowUs});
  if (windows_.at(window).hung) {
    nowUs += static_cast<std::int64_t>(timeoutMs) * 1000;
    return {};
  }
  nowUs += sendCostUs;
  constexpr unsigned kGetDialogCode = 0x0087;
  return {true, message == kGetDialogCode ? windows_.at(window).dialogCode : 0};
}

bool FakeSystem::IsWindow(WindowHandle window) { return Alive(window); }
bool FakeSystem::IsVisible(WindowHandle window) { return Alive(window) && windows_.at(window).visible; }
bool FakeSystem::IsEnabled(WindowHandle window) { return Alive(window) && windows_.at(window).enabled; }

bool FakeSystem::WindowRect(WindowHandle window, Rect& rect) {
  if (!Alive(window)) return false;
  rect = windows_.at(window).outer;
  return true;
}

WindowHandle FakeSystem::FirstChild(WindowHandle window) {
  if (!Alive(window) || windows_.at(window).children.empty()) return 0;
  return windows_.at(window).children.front();
}

WindowHandle FakeSystem::NextSibling(WindowHandle window) {
  if (!Alive(window)) return 0;
  const auto& siblings = windows_.at(windows_.at(window).parent).children;
  const auto it = std::find(siblings.begin(), siblings.end(), window);
  return it + 1 == siblings.end() ? 0 : *(it + 1);
}

WindowHandle FakeSystem::RootWindow(WindowHandle window) {
  if (!Alive(window)) return 0;
  while (windows_.at(window).parent != 0) window = windows_.at(window).parent;
  return window;
}

bool FakeSystem::IsDescendant(WindowHandle ancestor, WindowHandle window) {
  if (!Alive(window) || !Alive(ancestor)) return false;
  for (WindowHandle w = windows_.at(window).parent; w != 0; w = windows_.at(w).parent) {
    if (w == ancestor) return true;
  }
  return false;
}

WindowHandle FakeSystem::FocusOfThread(std::uint32_t threadId) {
  const auto it = focus.find(threadId);
  return it == focus.end() || !Alive(it->second) ? 0 : it->second;
}

WindowOwner FakeSystem::Owner(WindowHandle window) {
  if (!Alive(window)) return {};
  return {windows_.at(window).threadId, windows_.at(window).processId};
}

namespace {
// The system's coordinates are 32-bit and wrap: a script may name any point.
int Wrapped(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }
}  // namespace

bool FakeSystem::ClientToScreen(WindowHandle window, Point& point) {
  if (!Alive(window)) return false;
  point.x = Wrapped(std::int64_t{point.x} + windows_.at(window).clientOrigin.x);
  point.y = Wrapped(std::int64_t{point.y} + windows_.at(window).clientOrigin.y);
  return true;
}

bool FakeSystem::ScreenToClient(WindowHandle window, Point& point) {
  if (!Alive(window)) return false;
  point.x = Wrapped(std::int64_t{point.x} - windows_.at(window).clientOrigin.x);
  point.y = Wrapped(std::int64_t{point.y} - windows_.at(window).clientOrigin.y);
  return true;
}

bool FakeSystem::ClientSize(WindowHandle window, Point& size) {
  if (!Alive(window)) return false;
  size = windows_.at(window).clientSize;
  return true;
}

unsigned FakeSystem::RegisterMessage(std::string_view name) {
  // Process-wide like the system's: the same name, the same number.
  static std::map<std::string, unsigned, std::less<>> numbers;
  auto it = numbers.find(name);
  if (it == numbers.end()) it = numbers.emplace(std::string(name), 0xC100 + numbers.size()).first;
  return it->second;
}

bool FakeSystem::AttachInput(std::uint32_t from, std::uint32_t to, bool attach) {
  TraceEvent e;
  e.kind = attach ? TraceEvent::kAttach : TraceEvent::kDetach;
  e.atMs = nowUs / 1000;
  e.atUs = nowUs;
  e.wParam = from;
  e.lParam = to;
  trace.push_back(e);
  if (from == to) return true;
  if (std::find(refusingThreads.begin(), refusingThreads.end(), to) != refusingThreads.end()) return false;
  if (attach) {
    joinedTo[from] = to;
    // As the system documents: joining resets the shared key state.
    keyStates[to].clear();
  } else {
    joinedTo.erase(from);
  }
  return true;
}

bool FakeSystem::ChangeKeyState(std::span<const KeyStateChange> changes) {
  TraceEvent e;
  e.kind = TraceEvent::kKeys;
  e.atMs = nowUs / 1000;
  e.atUs = nowUs;
  e.keys.assign(changes.begin(), changes.end());
  trace.push_back(e);
  const auto joined = joinedTo.find(currentThread);
  auto& state = keyStates[joined == joinedTo.end() ? currentThread : joined->second];
  for (const KeyStateChange& c : changes) state[c.virtualKey] = c.down;
  return true;
}

std::vector<int> FakeSystem::KeysDown(std::uint32_t thread) const {
  std::vector<int> down;
  const auto it = keyStates.find(thread);
  if (it == keyStates.end()) return down;
  for (const auto& [key, isDown] : it->second) {
    if (isDown) down.push_back(key);
  }
  return down;
}

void FakeSystem::PreciseSleep(int ms) {
  trace.push_back({TraceEvent::kSleep, nowUs / 1000, 0, 0, 0, 0, ms, 0, {}, nowUs});
  if (ms > 0) nowUs += static_cast<std::int64_t>(ms) * 1000;
}

void FakeSystem::SleepUntil(std::int64_t microseconds) {
  const std::int64_t left = microseconds > nowUs ? microseconds - nowUs : 0;
  trace.push_back({TraceEvent::kSleep, nowUs / 1000, 0, 0, 0, 0, static_cast<int>((left + 999) / 1000), 0, {}, nowUs});
  nowUs += left;
}

std::uint64_t FakeSystem::TimeStampCounter() {
  // A 64-bit linear congruential walk: every half varies from call to call.
  tsc = tsc * 6364136223846793005ull + 1442695040888963407ull;
  return tsc;
}

std::vector<TraceEvent> Messages(const std::vector<TraceEvent>& trace) {
  std::vector<TraceEvent> out;
  for (const TraceEvent& e : trace) {
    if (e.kind == TraceEvent::kPost || e.kind == TraceEvent::kSend) out.push_back(e);
  }
  return out;
}

std::vector<int> Sleeps(const std::vector<TraceEvent>& trace) {
  std::vector<int> out;
  for (const TraceEvent& e : trace) {
    if (e.kind == TraceEvent::kSleep) out.push_back(e.timeoutMs);
  }
  return out;
}

}  // namespace vorrel::testing
