#include "automation_rig.h"

#include <cstdio>

#include "automation/private_messages.h"
#include "automation/window_messages.h"

namespace vorrel::testing {

namespace {

std::string MessageName(unsigned message) {
  static const std::map<unsigned, std::string> names = {
      {0x0000, "null"},       {0x0084, "hittest"},  {0x0100, "keydown"}, {0x0101, "keyup"}, {0x0102, "char"},
      {0x0104, "syskeydown"}, {0x0105, "syskeyup"}, {0x0200, "move"},    {0x0201, "ldown"}, {0x0202, "lup"},
      {0x0203, "ldbl"},       {0x0204, "rdown"},    {0x0205, "rup"},     {0x0206, "rdbl"},  {0x0207, "mdown"},
      {0x0208, "mup"},        {0x0209, "mdbl"},     {0x020A, "wheel"},
  };
  const PrivateMessages privateMessages = CurrentPrivateMessages();
  if (message == privateMessages.command) return "cmd";
  if (message == privateMessages.control) return "ctl";
  const auto it = names.find(message);
  return it == names.end() ? std::to_string(message) : it->second;
}

}  // namespace

AutomationRig::AutomationRig() {
  top = fake.AddWindow(0, {100, 200, 500, 500});
  button = fake.AddWindow(top, {110, 210, 210, 260});
  inner = fake.AddWindow(button, {130, 230, 160, 250});
  names = {{top, "top"}, {button, "button"}, {inner, "inner"}, {FakeSystem::kDesktop, "desktop"}};
}

std::vector<std::string> AutomationRig::Take(bool keyState) {
  std::vector<std::string> out;
  for (const TraceEvent& e : fake.trace) {
    // The keyboard receiver's questions to the window's controls carry no
    // input; keyboard_receiver_test.cpp reads them from the trace itself.
    if (e.kind == TraceEvent::kSend && e.message == msg::kGetDialogCode) continue;
    if (e.kind == TraceEvent::kSleep) {
      out.push_back("pause");
      continue;
    }
    if (e.kind == TraceEvent::kAttach || e.kind == TraceEvent::kDetach) {
      if (keyState) {
        out.push_back(std::string(e.kind == TraceEvent::kAttach ? "join " : "part ") + std::to_string(e.wParam) +
                      ">" + std::to_string(e.lParam));
      }
      continue;
    }
    if (e.kind == TraceEvent::kKeys) {
      if (keyState) {
        std::string text = "keys";
        for (const KeyStateChange& c : e.keys) text += (c.down ? " +" : " -") + std::to_string(c.virtualKey);
        out.push_back(text);
      }
      continue;
    }
    const auto name = names.find(e.window);
    out.push_back(std::string(e.kind == TraceEvent::kPost ? "P " : "S ") + MessageName(e.message) + " " +
                  std::to_string(static_cast<long long>(static_cast<std::intptr_t>(e.wParam))) + " @" +
                  (name == names.end() ? std::to_string(e.window) : name->second));
  }
  fake.trace.clear();
  return out;
}

std::intptr_t PackedPoint(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFF));
}

}  // namespace vorrel::testing
