// Every test starts without the files the program keeps beside itself. A
// main window made by a test without paths of its own keeps its action
// area, keyword and loop controls beside the test program a few seconds
// after a change (and its hotkeys at its end): the next test's window would
// start with them.
#include <gtest/gtest.h>

#include "program_process.h"

namespace vorrel::testing {
namespace {

class RemoveKeptFilesAtEachStart : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { RemoveKeptProgramFiles(); }
};

const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RemoveKeptFilesAtEachStart);
  return true;
}();

}  // namespace
}  // namespace vorrel::testing
