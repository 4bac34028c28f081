#include "engine/automation_adapter.h"

#include "automation/image/find_colour.h"
#include "automation/image/find_image.h"
#include "automation/held_input.h"

namespace vorrel {

AutomationAdapter::AutomationAdapter(std::unique_ptr<AutomationObject> object, GraphicsPort& graphics)
    : object_(std::move(object)), graphics_(graphics) {
  object_->silent = 1;
}

int AutomationAdapter::BindWindow(int64_t window, int displayMode, int mouseMode, int keyboardMode, int options,
                                  int extra) {
  return object_->BindWindow(static_cast<std::intptr_t>(window), displayMode, mouseMode, keyboardMode, options, extra);
}

int AutomationAdapter::UnbindWindow() { return object_->UnbindWindow(); }
void AutomationAdapter::LeftClickAt(int x, int y, int waitMs) { object_->LeftClickAt(x, y, waitMs); }
void AutomationAdapter::MoveTo(int x, int y) { object_->MoveTo(x, y); }
void AutomationAdapter::LeftClick() { object_->LeftClick(); }
void AutomationAdapter::LeftDoubleClick() { object_->LeftDoubleClick(); }
void AutomationAdapter::RightClick() { object_->RightClick(); }
void AutomationAdapter::RightDoubleClick() { object_->RightDoubleClick(); }
void AutomationAdapter::LeftDown() { object_->LeftDown(); }
void AutomationAdapter::LeftUp() { object_->LeftUp(); }
void AutomationAdapter::RightDown() { object_->RightDown(); }
void AutomationAdapter::RightUp() { object_->RightUp(); }
void AutomationAdapter::MiddleClick() { object_->MiddleClick(); }
void AutomationAdapter::WheelUp() { object_->WheelUp(); }
void AutomationAdapter::WheelDown() { object_->WheelDown(); }
void AutomationAdapter::KeyDown(int code) { object_->KeyDown(code); }
void AutomationAdapter::KeyUp(int code) { object_->KeyUp(code); }
int AutomationAdapter::KeyPress(int code, int count) { return object_->KeyPress(code, count); }
void AutomationAdapter::KeyPressWithModifiers(int code, int modifiers) {
  object_->KeyPressWithModifiers(code, modifiers);
}
void AutomationAdapter::TypeCharacters(const std::string& text, int intervalMs) {
  object_->TypeCharacters(text, intervalMs);
}
void AutomationAdapter::SendText(const std::string& text) { object_->SendText(text, 0, 0, 0); }
bool AutomationAdapter::WindowExists(int64_t window) {
  return object_->windows().IsWindow(static_cast<WindowHandle>(window));
}

int AutomationAdapter::ReleaseHeldInput() { return vorrel::ReleaseHeldInput(*object_); }
void AutomationAdapter::ReleaseKeyState() { object_->ReleaseKeyState(); }

FindImageCall FindImageCallOf(const ImageSearch& search) {
  FindImageCall call;
  call.left = search.left;
  call.top = search.top;
  call.right = search.right;
  call.bottom = search.bottom;
  call.paths = search.bitmapPath;
  call.colour = search.colour;
  call.similarity = search.similarity;
  call.direction = search.direction;
  call.cancel = search.cancel;
  return call;
}

namespace {

// The object's problems as the worker's port words them.
std::function<void(const FindImageProblem&)> Reporter(std::vector<SearchProblem>& problems) {
  return [&problems](const FindImageProblem& p) {
    SearchProblem::Kind kind = SearchProblem::Kind::kNoCapture;
    if (p.kind == FindImageProblem::Kind::kUnreadableTemplate) kind = SearchProblem::Kind::kUnreadableTemplate;
    if (p.kind == FindImageProblem::Kind::kOutOfMemory) kind = SearchProblem::Kind::kOutOfMemory;
    problems.push_back({kind, p.path, p.reason});
  };
}

}  // namespace

int AutomationAdapter::FindImage(const ImageSearch& search, int& x, int& y, std::vector<SearchProblem>& problems) {
  FindImageCall call = FindImageCallOf(search);
  if (FindImageReporting(*object_, graphics_, call, Reporter(problems)) != 1) return 0;
  x = call.foundX;
  y = call.foundY;
  return 1;
}

int AutomationAdapter::FindColour(const ColourSearch& search, int& x, int& y, std::vector<SearchProblem>& problems) {
  FindColourCall call;
  call.area = search.area;
  call.pattern = search.pattern;
  call.cancel = search.cancel;
  if (FindColourReporting(*object_, graphics_, call, Reporter(problems)) != 1) return 0;
  x = call.foundX;
  y = call.foundY;
  return 1;
}

}  // namespace vorrel
