#include "sync/window_snapshot.h"

namespace vorrel {

WindowSnapshot::WindowSnapshot(WindowSystem& real, WindowHandle root) : ForwardingWindowSystem(real), root_(root) {}

bool WindowSnapshot::Refresh() {
  nodes_.clear();
  index_.clear();
  rootClientSize_ = {};
  WindowSystem& real = Real();
  if (!real.IsWindow(root_) || !real.ClientSize(root_, rootClientSize_)) return false;
  // A top-level window, or a control listed by itself: its windows all lie
  // in the top-level window the root lies in.
  rootOfRoot_ = real.RootWindow(root_);
  // Depth first, each window's children in their order, as the questions
  // walk them.
  bool complete = Look(root_, kNone);
  std::vector<size_t> pending{0};
  while (complete && !pending.empty()) {
    const size_t at = pending.back();
    pending.pop_back();
    std::vector<size_t> children;
    for (WindowHandle child = real.FirstChild(nodes_[at].handle); child != 0; child = real.NextSibling(child)) {
      if (nodes_.size() >= kMaxWindows || index_.count(child) || !Look(child, at)) {
        complete = false;
        break;
      }
      children.push_back(nodes_.size() - 1);
    }
    if (!children.empty()) nodes_[at].firstChild = nodes_[children.front()].handle;
    for (size_t i = 0; i + 1 < children.size(); ++i) nodes_[children[i]].nextSibling = nodes_[children[i + 1]].handle;
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  if (!complete) {
    // Too many windows, or they changed while they were looked at: asked
    // of the system each time, until the next look.
    nodes_.clear();
    index_.clear();
  }
  // Handles no longer in the tree are forgotten.
  for (auto it = kept_.begin(); it != kept_.end();) it = index_.count(it->first) ? std::next(it) : kept_.erase(it);
  return true;
}

bool WindowSnapshot::Look(WindowHandle w, size_t parent) {
  WindowSystem& real = Real();
  Node n;
  n.handle = w;
  n.parent = parent;
  n.visible = real.IsVisible(w);
  n.enabled = real.IsEnabled(w);
  Point origin{0, 0};
  if (!real.WindowRect(w, n.rect) || !real.ClientToScreen(w, origin) || !real.ClientSize(w, n.clientSize)) {
    return false;
  }
  n.clientOrigin = origin;
  n.style = real.WindowStyle(w);
  auto kept = kept_.find(w);
  if (kept == kept_.end()) kept = kept_.emplace(w, Kept{real.ClassName(w), real.Owner(w)}).first;
  n.className = kept->second.className;
  n.owner = kept->second.owner;
  index_.emplace(w, nodes_.size());
  nodes_.push_back(std::move(n));
  return true;
}

const WindowSnapshot::Node* WindowSnapshot::Find(WindowHandle w) const {
  const auto it = index_.find(w);
  return it == index_.end() ? nullptr : &nodes_[it->second];
}

bool WindowSnapshot::IsWindow(WindowHandle w) { return Find(w) ? true : Real().IsWindow(w); }

bool WindowSnapshot::IsVisible(WindowHandle w) {
  const Node* n = Find(w);
  return n ? n->visible : Real().IsVisible(w);
}

bool WindowSnapshot::IsEnabled(WindowHandle w) {
  const Node* n = Find(w);
  return n ? n->enabled : Real().IsEnabled(w);
}

bool WindowSnapshot::WindowRect(WindowHandle w, Rect& r) {
  const Node* n = Find(w);
  if (!n) return Real().WindowRect(w, r);
  r = n->rect;
  return true;
}

WindowHandle WindowSnapshot::FirstChild(WindowHandle w) {
  const Node* n = Find(w);
  return n ? n->firstChild : Real().FirstChild(w);
}

WindowHandle WindowSnapshot::NextSibling(WindowHandle w) {
  const Node* n = Find(w);
  return n && w != root_ ? n->nextSibling : Real().NextSibling(w);
}

WindowHandle WindowSnapshot::RootWindow(WindowHandle w) { return Find(w) ? rootOfRoot_ : Real().RootWindow(w); }

WindowOwner WindowSnapshot::Owner(WindowHandle w) {
  const Node* n = Find(w);
  return n ? n->owner : Real().Owner(w);
}

bool WindowSnapshot::IsDescendant(WindowHandle ancestor, WindowHandle w) {
  const Node* a = Find(ancestor);
  const Node* n = Find(w);
  if (!a || !n) return Real().IsDescendant(ancestor, w);
  for (size_t at = n->parent; at != kNone; at = nodes_[at].parent) {
    if (nodes_[at].handle == ancestor) return true;
  }
  return false;
}

std::string WindowSnapshot::ClassName(WindowHandle w) {
  const Node* n = Find(w);
  return n ? n->className : Real().ClassName(w);
}

std::uint32_t WindowSnapshot::WindowStyle(WindowHandle w) {
  const Node* n = Find(w);
  return n ? n->style : Real().WindowStyle(w);
}

bool WindowSnapshot::ClientToScreen(WindowHandle w, Point& p) {
  const Node* n = Find(w);
  if (!n) return Real().ClientToScreen(w, p);
  p = {p.x + n->clientOrigin.x, p.y + n->clientOrigin.y};
  return true;
}

bool WindowSnapshot::ScreenToClient(WindowHandle w, Point& p) {
  const Node* n = Find(w);
  if (!n) return Real().ScreenToClient(w, p);
  p = {p.x - n->clientOrigin.x, p.y - n->clientOrigin.y};
  return true;
}

bool WindowSnapshot::ClientSize(WindowHandle w, Point& s) {
  const Node* n = Find(w);
  if (!n) return Real().ClientSize(w, s);
  s = n->clientSize;
  return true;
}

}  // namespace vorrel
