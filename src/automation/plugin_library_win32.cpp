#include "automation/plugin_library.h"

namespace vorrel {

PluginLibrary& SystemPluginLibrary() {
  static PluginLibrary library(SystemWindowSystem());
  return library;
}

}  // namespace vorrel
