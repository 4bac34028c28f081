#include "engine/automation_adapter.h"

namespace vorrel {

std::shared_ptr<AutomationPort> NewSystemAutomation(bool shareKeyState) {
  auto object = std::make_unique<AutomationObject>(SystemWindowSystem(), SystemClock(), SystemPluginLibrary());
  object->shareKeyState = shareKeyState ? 1 : 0;
  return std::make_shared<AutomationAdapter>(std::move(object), SystemGraphics());
}

}  // namespace vorrel
