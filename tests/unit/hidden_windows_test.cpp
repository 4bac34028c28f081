#include "targets/hidden_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vorrel {
namespace {

// Top-level windows with their places, controls inside them, and a log of
// every move and activation asked for.
class FakePlacing : public PlacingWindows {
 public:
  std::map<int64_t, WindowBox> places;       // top-level windows
  std::map<int64_t, int64_t> controls;       // control -> its top-level window
  std::vector<int64_t> silent;               // windows whose thread does not answer
  std::vector<std::string> asked;

  int64_t TopLevel(int64_t w) const override {
    if (places.contains(w)) return w;
    const auto it = controls.find(w);
    return it == controls.end() ? 0 : it->second;
  }
  bool Box(int64_t w, WindowBox& box) const override {
    const auto it = places.find(w);
    if (it == places.end()) return false;
    box = it->second;
    return true;
  }
  void MoveTo(int64_t w, int x, int y) override {
    asked.push_back("move " + std::to_string(w) + " " + std::to_string(x) + "," + std::to_string(y));
    if (!delayMoves) places[w].left = x, places[w].top = y;
  }
  bool Answers(int64_t w) override { return std::find(silent.begin(), silent.end(), w) == silent.end(); }
  void Activate(int64_t w) override { asked.push_back("activate " + std::to_string(w)); }

  bool delayMoves = false;  // moves carried out later by the window's thread
};

struct Hiding : ::testing::Test {
  FakePlacing screen;
  HiddenWindows hidden;
  void SetUp() override {
    screen.places = {{100, {30, 40, 800, 600}}, {200, {500, 60, 640, 480}}, {300, {7, 9, 100, 100}}};
    screen.controls = {{101, 100}, {102, 100}, {201, 200}};
  }
  WindowBox Place(int64_t w) { return screen.places.at(w); }
};

TEST_F(Hiding, AControlRowHidesAndShowsItsWholeProgramAtItsExactPlace) {
  hidden.Hide(screen, 101);
  EXPECT_EQ(Place(100), (WindowBox{kHiddenPosition, kHiddenPosition, 800, 600}));
  EXPECT_TRUE(hidden.IsHidden(100));
  hidden.Show(screen, 101);
  EXPECT_EQ(Place(100), (WindowBox{30, 40, 800, 600}));
  EXPECT_FALSE(hidden.IsHidden(100));
  EXPECT_EQ(screen.asked, (std::vector<std::string>{"move 100 -9999,-9999", "move 100 30,40", "activate 100"}));
}

TEST_F(Hiding, HidingTwiceKeepsTheFirstPlaceWhetherOrNotTheMoveHasHappened) {
  // Two rows of one program, the moves already carried out.
  hidden.Hide(screen, 101);
  hidden.Hide(screen, 102);
  hidden.Show(screen, 100);
  EXPECT_EQ(Place(100), (WindowBox{30, 40, 800, 600}));
  // A program whose thread has not carried out the first move yet.
  screen.delayMoves = true;
  hidden.Hide(screen, 201);
  hidden.Hide(screen, 200);
  screen.places[200].left = screen.places[200].top = kHiddenPosition;
  hidden.Hide(screen, 201);
  screen.delayMoves = false;
  hidden.Show(screen, 201);
  EXPECT_EQ(Place(200), (WindowBox{500, 60, 640, 480}));
}

TEST_F(Hiding, AWindowMovedBackBySomeoneElseIsRememberedAfresh) {
  hidden.Hide(screen, 300);
  screen.places[300] = {50, 70, 100, 100};  // the user dragged it back
  hidden.Hide(screen, 300);
  hidden.Show(screen, 300);
  EXPECT_EQ(Place(300), (WindowBox{50, 70, 100, 100}));
}

TEST_F(Hiding, ShowAllBringsBackWindowsOfDeletedRowsAndActivatesOnlyTheLastListed) {
  hidden.Hide(screen, 101);
  hidden.Hide(screen, 201);
  hidden.Hide(screen, 300);
  screen.asked.clear();
  // Row of 300 was deleted since: only 101 and 201 are listed.
  hidden.ShowAll(screen, {101, 201});
  EXPECT_EQ(Place(100), (WindowBox{30, 40, 800, 600}));
  EXPECT_EQ(Place(200), (WindowBox{500, 60, 640, 480}));
  EXPECT_EQ(Place(300), (WindowBox{7, 9, 100, 100}));
  EXPECT_EQ(hidden.Count(), 0u);
  EXPECT_EQ(screen.asked, (std::vector<std::string>{"move 100 30,40", "move 200 500,60", "move 300 7,9",
                                                    "activate 200"}));
}

TEST_F(Hiding, ShowingSeveralBringsBackOnlyThoseAndActivatesTheLastThatCameBack) {
  hidden.Hide(screen, 101);
  hidden.Hide(screen, 201);
  hidden.Hide(screen, 300);
  screen.asked.clear();
  // Two selected rows of one program, one of a closed window, one hidden
  // window not selected.
  hidden.Show(screen, std::vector<int64_t>{101, 102, 201, 999});
  EXPECT_EQ(Place(100), (WindowBox{30, 40, 800, 600}));
  EXPECT_EQ(Place(200), (WindowBox{500, 60, 640, 480}));
  EXPECT_TRUE(hidden.IsHidden(300));
  EXPECT_EQ(screen.asked, (std::vector<std::string>{"move 100 30,40", "move 200 500,60", "activate 200"}));
}

TEST_F(Hiding, AWindowThatDoesNotAnswerIsMovedButNeverActivated) {
  screen.silent = {100};
  hidden.Hide(screen, 100);
  hidden.Show(screen, 100);
  hidden.ShowAll(screen, {100});
  EXPECT_EQ(screen.asked, (std::vector<std::string>{"move 100 -9999,-9999", "move 100 30,40"}));
}

TEST_F(Hiding, ShowingWindowsNotHiddenHereLeavesThemInPlaceUnlessLostAtTheHidingPlace) {
  hidden.Show(screen, 100);
  EXPECT_EQ(screen.asked, std::vector<std::string>{"activate 100"});
  // Hidden by an earlier start that never brought it back.
  screen.places[300] = {kHiddenPosition, kHiddenPosition, 100, 100};
  screen.asked.clear();
  hidden.Show(screen, 300);
  EXPECT_EQ(screen.asked, (std::vector<std::string>{"move 300 0,0", "activate 300"}));
}

TEST_F(Hiding, TheEndRestoresEveryHiddenWindowWithoutActivatingAndSkipsClosedOnes) {
  hidden.Hide(screen, 101);
  hidden.Hide(screen, 201);
  screen.places.erase(200);  // closed meanwhile
  screen.controls.erase(201);
  screen.asked.clear();
  hidden.RestoreAll(screen);
  EXPECT_EQ(screen.asked, std::vector<std::string>{"move 100 30,40"});
  EXPECT_EQ(hidden.Count(), 0u);
  // Rows of closed windows and no window at all do nothing.
  hidden.Hide(screen, 201);
  hidden.Hide(screen, 0);
  hidden.Show(screen, 0);
  EXPECT_EQ(hidden.Count(), 0u);
}

}  // namespace
}  // namespace vorrel
