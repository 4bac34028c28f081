#include "engine/automation_adapter.h"

namespace vorrel {

std::shared_ptr<AutomationPort> NewSystemAutomation(AutomationAdapter::Notice notice) {
  return std::make_shared<AutomationAdapter>(
      std::make_unique<AutomationObject>(SystemWindowSystem(), SystemClock(), SystemPluginLibrary()),
      SystemGraphics(), std::move(notice));
}

}  // namespace vorrel
