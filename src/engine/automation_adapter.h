// The worker's view of a real automation object: each operation forwards to
// the object, which runs silent: it shows no message box, and what it could
// not do comes back as results for the worker to log.
#pragma once

#include <memory>
#include <string>

#include "automation/automation_object.h"
#include "automation/image/find_image.h"
#include "automation/image/graphics_port.h"
#include "engine/automation_port.h"

namespace vorrel {

class AutomationAdapter : public AutomationPort {
 public:
  AutomationAdapter(std::unique_ptr<AutomationObject> object, GraphicsPort& graphics);

  AutomationObject& Object() { return *object_; }

  int BindWindow(int64_t window, int displayMode, int mouseMode, int keyboardMode, int options, int extra) override;
  int UnbindWindow() override;
  void LeftClickAt(int x, int y, int waitMs) override;
  void MoveTo(int x, int y) override;
  void LeftClick() override;
  void LeftDoubleClick() override;
  void RightClick() override;
  void RightDoubleClick() override;
  void LeftDown() override;
  void LeftUp() override;
  void RightDown() override;
  void RightUp() override;
  void MiddleClick() override;
  void WheelUp() override;
  void WheelDown() override;
  void KeyDown(int code) override;
  void KeyUp(int code) override;
  int KeyPress(int code, int count) override;
  void KeyPressWithModifiers(int code, int modifiers) override;
  void TypeCharacters(const std::string& text, int intervalMs) override;
  void SendText(const std::string& text) override;
  int FindImage(const ImageSearch& search, int& x, int& y, std::vector<SearchProblem>& problems) override;
  int FindColour(const ColourSearch& search, int& x, int& y, std::vector<SearchProblem>& problems) override;
  bool WindowExists(int64_t window) override;
  int ReleaseHeldInput() override;
  void ReleaseKeyState() override;

 private:
  std::unique_ptr<AutomationObject> object_;
  GraphicsPort& graphics_;
};

// The automation object's find-image call for a worker's search.
FindImageCall FindImageCallOf(const ImageSearch& search);

// A fresh object on the real window system (Windows build only);
// `shareKeyState` false sends held modifiers as messages alone.
std::shared_ptr<AutomationPort> NewSystemAutomation(bool shareKeyState = true);

}  // namespace vorrel
