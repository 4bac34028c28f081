// The run log's list in the real main window, under real pointer and key
// input: it follows new rows whenever its last row is in view, whatever was
// clicked.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "message_pump.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"
#include "xdo_input.h"

namespace vorrel::testing {
namespace {

// The list shows new rows a few times a second at most.
constexpr DWORD kLogViewDelayMs = 300;

class LogView : public ::testing::Test {
 protected:
  void SetUp() override {
    MainWindowHooks hooks;
    hooks.showMessage = [](const std::string&, const std::string&, UINT) {};
    hooks.requestExit = [] {};
    window = std::make_unique<MainWindow>(log, hooks);
    ASSERT_TRUE(window->Create());
    ShowWindow(window->Handle(), SW_SHOWNORMAL);
    SetForegroundWindow(window->Handle());
    PumpFor(100);
  }
  void TearDown() override { window.reset(); }

  HWND List() const { return window->Control(kLogList); }
  int Rows() const { return ListView_GetItemCount(List()); }
  // The whole last row shows.
  bool LastRowInView() const {
    return ListView_GetTopIndex(List()) + ListView_GetCountPerPage(List()) >= Rows();
  }
  // Some of the last row shows, above the list's bottom edge.
  bool LastRowShows() const {
    RECT row{}, inside{};
    ListView_GetItemRect(List(), Rows() - 1, &row, LVIR_BOUNDS);
    GetClientRect(List(), &inside);
    return row.top < inside.bottom && row.bottom > 0;
  }
  void Append(int from, int to) {
    for (int i = from; i < to; ++i) log.Append("row " + std::to_string(i));
    PumpFor(kLogViewDelayMs);
  }
  // The middle of a row in view, on the screen.
  std::string RowPoint(int row) const {
    RECT r{};
    EXPECT_TRUE(ListView_GetItemRect(List(), row, &r, LVIR_BOUNDS));
    return ScreenPointOf(List(), 40, (r.top + r.bottom) / 2);
  }

  RunLog log;
  std::unique_ptr<MainWindow> window;
};

// A user clicks a row to read it, walks the rows with the arrow keys and
// the wheel: whenever the last row shows, even in part at the bottom edge,
// new rows keep the newest in view; scrolled up, the view stays put.
TEST_F(LogView, NewRowsAreFollowedWhileTheLastRowShowsWhateverWasClicked) {
  Append(0, 50);
  ASSERT_TRUE(LastRowInView());
  // A click on the row `below` the top row in view.
  const auto clickRow = [&](int below) {
    return [this, below] { return "mousemove " + RowPoint(ListView_GetTopIndex(List()) + below) + " click 1"; };
  };
  const auto keys = [](const char* names) { return [names] { return std::string(names); }; };
  // Down from the focused row to the one above the last: the list scrolls
  // that row fully into view, and the last shows in part below it.
  const auto downToTheRowAboveTheLast = [this] {
    const int focused = ListView_GetNextItem(List(), -1, LVNI_FOCUSED);
    std::string keys = "key --delay 20";
    for (int row = focused; row < Rows() - 2; ++row) keys += " Down";
    return keys;
  };
  struct Step {
    const char* what;
    std::function<std::string()> input;  // for xdotool
    bool follows;
    bool lastInPart = false;  // the last row shows, but not all of it
  };
  const Step steps[] = {
      {"a click on a row", clickRow(1), true},
      {"the arrow keys up, the last row out of view", keys("key Up Up Up Up Up Up Up Up Up"), false},
      {"the arrow keys down to the row above the last", downToTheRowAboveTheLast, true, true},
      {"the wheel up", keys("click 4 click 4"), false},
      {"the wheel down to the end", keys("click 5 click 5 click 5 click 5 click 5"), true},
      {"a click on the last row", clickRow(ListView_GetCountPerPage(List()) - 1), true},
  };
  int next = 50;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Xdo(step.input());
    ASSERT_EQ(LastRowShows(), step.follows) << "the step did not leave the list as meant";
    if (step.lastInPart) {
      ASSERT_FALSE(LastRowInView()) << "the step did not leave the last row in part";
    }
    const int top = ListView_GetTopIndex(List());
    Append(next, next + 3);
    next += 3;
    ASSERT_EQ(Rows(), next);
    if (step.follows) {
      EXPECT_TRUE(LastRowInView()) << "top " << ListView_GetTopIndex(List()) << " of " << Rows();
    } else {
      EXPECT_EQ(ListView_GetTopIndex(List()), top) << "the view moved";
    }
  }
}

}  // namespace
}  // namespace vorrel::testing
