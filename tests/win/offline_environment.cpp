// Tests that open the main window make it fetch the info document, and the
// help menu opens the tutorial page: whatever the build's addresses, this
// program never reaches outside the machine. The document's address is a
// loopback port nobody listens on, refused at once, so a window opens
// quickly; tests that want a document set their own server's address.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/wide_win32.h"
#include "http_test_server.h"

namespace vorrel::testing {
namespace {

class OfflineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    SetEnvironmentVariableW(L"VORREL_INFO_URL", Widen(closed + "/vorrel-info.txt").c_str());
    SetEnvironmentVariableW(L"VORREL_TUTORIAL_URL", Widen(closed + "/tutorial.html").c_str());
  }
};

[[maybe_unused]] ::testing::Environment* const kOffline = ::testing::AddGlobalTestEnvironment(new OfflineEnvironment);

}  // namespace
}  // namespace vorrel::testing
