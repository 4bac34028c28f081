// The target list page under a user's real pointer and keys: columns that
// fit the list, the values editor in the cell it edits, several rows
// selected with Shift and Ctrl and every button acting on all of them,
// "定位" framing a window without bringing it forward, the question before
// clearing rows that hold values, and Enter in the keyword box.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "base/wide_win32.h"
#include "list_view_text.h"
#include "message_pump.h"
#include "probe_process.h"
#include "targets/window_locating.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"
#include "xdo_input.h"

namespace vorrel::testing {
namespace {

RECT RectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// `control`'s place in `parent`'s client area.
RECT PlaceIn(HWND control, HWND parent) {
  RECT r = RectOf(control);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class TargetList : public ::testing::Test {
 protected:
  void SetUp() override {
    MainWindowHooks hooks;
    hooks.showMessage = [this](const std::string& text, const std::string&, UINT) { shown.push_back(text); };
    hooks.askYesNo = [this](const std::string& text, const std::string&) {
      questions.push_back(text);
      return yes;
    };
    hooks.askFile = [](HWND, bool, std::string&) { return false; };
    hooks.requestExit = [] {};
    window = std::make_unique<MainWindow>(log, hooks);
    ASSERT_TRUE(window->Create());
    // Right of the probe windows, which cascade from the screen's corner.
    SetWindowPos(window->Handle(), nullptr, 540, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window->Handle(), SW_SHOWNORMAL);
    window->ShowPage(kPageTargets);
    SetForegroundWindow(window->Handle());
    PumpFor(100);
  }
  void TearDown() override { window.reset(); }

  HWND C(int id) const { return window->Control(id); }
  HWND List() const { return C(kTargetList); }
  int Rows() const { return ListView_GetItemCount(List()); }
  void Pick(HWND target) { window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(target)); }
  RECT Cell(int row, int column) const {
    RECT r{};
    EXPECT_TRUE(ListView_GetSubItemRect(List(), row, column, LVIR_BOUNDS, &r));
    return r;
  }
  // The middle of a cell on the screen, for xdotool.
  std::string CellPoint(int row, int column) const {
    const RECT r = Cell(row, column);
    return ScreenPointOf(List(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void ClickCell(int row, int column, const std::string& held = "") {
    const std::string press = held.empty() ? " click 1" : " keydown " + held + " click 1 keyup " + held;
    Xdo("mousemove " + CellPoint(row, column) + press);
  }
  void ClickButton(int id) { Xdo("mousemove " + MiddleOf(C(id)) + " click 1"); }
  void Click(int id) { SendMessageW(C(id), BM_CLICK, 0, 0); }

  RunLog log;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> shown;
  std::vector<std::string> questions;
  bool yes = false;
};

TEST_F(TargetList, TheColumnsFitTheListAndTheValuesEditorOpensInTheCellItEdits) {
  // More rows than the list shows at once: its scroll bar comes.
  constexpr int kWindows = 30;
  ProbeProcess probe(L"Columns probe", kWindows);
  ASSERT_TRUE(probe.Ready());
  for (int i = 1; i <= kWindows; ++i) Pick(probe.Hwnd("top#" + std::to_string(i)));
  ASSERT_EQ(Rows(), kWindows);
  window->Targets().EditRowValues(0);
  SetWindowTextW(window->Targets().ValuesEditor(), L"甲账号\tsecret");
  SendMessageW(window->Targets().ValuesEditor(), WM_KEYDOWN, VK_RETURN, 0);

  for (int dpi : {96, 144}) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
    if (dpi != window->Dpi()) {
      RECT suggested{700, 40, 700 + 900, 40 + 900};
      SendMessageW(window->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
      PumpFor(50);
    }
    RECT inside{};
    GetClientRect(List(), &inside);
    EXPECT_TRUE(GetWindowLongPtrW(List(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(GetWindowLongPtrW(List(), GWL_STYLE) & WS_HSCROLL) << "the list scrolls sideways";
    int total = 0;
    for (int column = kColumnId; column <= kColumnLine; ++column) {
      const int width = ListView_GetColumnWidth(List(), column);
      total += width;
      // Each title, and the texts of the number and handle columns (a title
      // or values may be long and are cut), with room for the margins.
      wchar_t title[64] = {};
      LVCOLUMNW lvc{};
      lvc.mask = LVCF_TEXT;
      lvc.pszText = title;
      lvc.cchTextMax = 64;
      ASSERT_TRUE(ListView_GetColumn(List(), column, &lvc));
      EXPECT_GE(width, ListView_GetStringWidth(List(), title) + Scale(12, dpi)) << Narrow(title);
      const bool fixedForm = column == kColumnId || column == kColumnHandle;
      for (int row = 0; fixedForm && row < kWindows; ++row) {
        const std::wstring text = Widen(ListViewCell(List(), row, column));
        EXPECT_GE(width, ListView_GetStringWidth(List(), text.c_str()) + Scale(12, dpi)) << Narrow(text);
      }
    }
    EXPECT_LE(total, inside.right);
    EXPECT_LE(Cell(0, kColumnValues).right, inside.right) << "the values column reaches past the list";
    EXPECT_LE(Cell(0, kColumnLine).right, inside.right) << "the last column reaches past the list";
  }

  // The editor opens in the cell double-clicked...
  const auto editorInItsCell = [&](int row) {
    HWND editor = window->Targets().ValuesEditor();
    if (!editor) return ::testing::AssertionFailure() << "no editor";
    const RECT place = PlaceIn(editor, List());
    const RECT cell = Cell(row, kColumnValues);
    RECT inside{};
    GetClientRect(List(), &inside);
    if (!SameRect(place, cell)) {
      return ::testing::AssertionFailure() << "editor " << Describe(place) << ", cell " << Describe(cell);
    }
    if (place.left < 0 || place.right > inside.right) {
      return ::testing::AssertionFailure() << "editor " << Describe(place) << " outside the list";
    }
    if (place.left < Cell(row, kColumnHandle).right) return ::testing::AssertionFailure() << "over the handle";
    return ::testing::AssertionSuccess();
  };
  Xdo("mousemove " + CellPoint(3, kColumnValues) + " click --repeat 2 --delay 80 1");
  ASSERT_TRUE(PumpUntil([&] { return window->Targets().ValuesEditor() != nullptr; }, 3000));
  EXPECT_TRUE(editorInItsCell(3));
  EXPECT_FALSE(window->Targets().Locating().Flashing()) << "a double click on the values cell locates nothing";
  // A column's edge dragged meanwhile: the editor closes, keeping what was
  // typed, rather than stay where the cell was.
  SetWindowTextW(window->Targets().ValuesEditor(), L"乙");
  HWND heading = ListView_GetHeader(List());
  RECT titleItem{};
  ASSERT_TRUE(Header_GetItemRect(heading, kColumnTitle, &titleItem));
  const int edgeY = (titleItem.top + titleItem.bottom) / 2;
  Xdo("mousemove " + ScreenPointOf(heading, titleItem.right - 1, edgeY) + " mousedown 1 sleep 0.2 mousemove " +
      ScreenPointOf(heading, titleItem.right + 20, edgeY) + " sleep 0.2 mouseup 1");
  EXPECT_EQ(window->Targets().ValuesEditor(), nullptr);
  EXPECT_EQ(ListViewCell(List(), 3, kColumnValues), "乙");

  // ...also when the user widened the columns before it: the list scrolls
  // sideways to the cell.
  ListView_SetColumnWidth(List(), kColumnTitle, ListView_GetColumnWidth(List(), kColumnTitle) + 700);
  RECT inside{};
  GetClientRect(List(), &inside);
  ASSERT_GT(Cell(1, kColumnValues).left, inside.right) << "the widened column did not push the cell out";
  window->Targets().EditRowValues(1);
  EXPECT_TRUE(editorInItsCell(1));
  SendMessageW(window->Targets().ValuesEditor(), WM_KEYDOWN, VK_ESCAPE, 0);
  // ...and when it was scrolled sideways past the cell's start.
  ListView_SetColumnWidth(List(), kColumnValues, 800);
  ListView_Scroll(List(), 2000, 0);
  window->Targets().EditRowValues(2);
  HWND editor = window->Targets().ValuesEditor();
  ASSERT_NE(editor, nullptr);
  const RECT place = PlaceIn(editor, List());
  const RECT cell = Cell(2, kColumnValues);
  EXPECT_GE(place.left, cell.left);
  EXPECT_EQ(place.left, std::max(cell.left, 0L));
  EXPECT_EQ(place.right, std::min(cell.right, inside.right));
  EXPECT_EQ(place.top, cell.top);
  SendMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(ListViewCell(List(), 0, kColumnValues), "甲账号 | secret");
}

bool At(HWND window, int left, int top) {
  const RECT r = RectOf(window);
  return r.left == left && r.top == top;
}

TEST_F(TargetList, ShiftAndCtrlClicksSelectSeveralRowsAndEachButtonActsOnAllOfThem) {
  ProbeProcess probe(L"Several probe", 4);
  ASSERT_TRUE(probe.Ready());
  std::vector<HWND> tops;
  std::vector<RECT> places;
  for (int i = 1; i <= 4; ++i) {
    tops.push_back(probe.Hwnd("top#" + std::to_string(i)));
    places.push_back(RectOf(tops.back()));
    Pick(tops.back());
  }
  ASSERT_EQ(Rows(), 4);
  ClickCell(0, kColumnTitle);
  ClickCell(2, kColumnTitle, "shift");
  EXPECT_EQ(window->Targets().SelectedRows(), (std::vector<int>{0, 1, 2}));
  ClickCell(3, kColumnHandle, "ctrl");
  ClickCell(1, kColumnId, "ctrl");
  ASSERT_EQ(window->Targets().SelectedRows(), (std::vector<int>{0, 2, 3}));

  ClickButton(kHideSelectedButton);
  ASSERT_TRUE(PumpUntil([&] {
    return At(tops[0], kHiddenPosition, kHiddenPosition) && At(tops[2], kHiddenPosition, kHiddenPosition) &&
           At(tops[3], kHiddenPosition, kHiddenPosition);
  }));
  EXPECT_TRUE(At(tops[1], places[1].left, places[1].top));
  ASSERT_EQ(window->Targets().SelectedRows(), (std::vector<int>{0, 2, 3}))
      << "the click on the button kept the selection";
  ClickButton(kShowSelectedButton);
  EXPECT_TRUE(PumpUntil([&] {
    for (int i : {0, 2, 3}) {
      if (!At(tops[i], places[i].left, places[i].top)) return false;
    }
    return true;
  }));
  ClickButton(kDeleteTargetButton);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(ListViewCell(List(), 0, kColumnId), "1");
  EXPECT_EQ(ListViewCell(List(), 0, kColumnHandle), std::to_string(reinterpret_cast<intptr_t>(tops[1])));
  EXPECT_EQ(WindowText(C(kTargetCountLabel)), "数据量：1");
  EXPECT_TRUE(shown.empty());
}

// Where the top-level windows lie in the Z order, topmost first.
int ZIndex(HWND window) {
  int index = 0;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT), ++index) {
    if (w == window) return index;
  }
  return -1;
}

bool Red(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }

TEST_F(TargetList, LocateFlashesAFrameOverEachSelectedWindowAndBringsNoneForward) {
  // Two programs whose windows cannot be told apart by their titles.
  ProbeProcess one(L"无标题 - 记事本");
  ProbeProcess other(L"无标题 - 记事本");
  ASSERT_TRUE(one.Ready() && other.Ready());
  HWND first = one.Hwnd("top");
  HWND second = other.Hwnd("top");
  Pick(first);
  Pick(second);
  ASSERT_EQ(ListViewCell(List(), 0, kColumnTitle), ListViewCell(List(), 1, kColumnTitle));
  // The first lies below the second, which covers most of it.
  SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetForegroundWindow(window->Handle());
  PumpFor(100);
  const int firstBelowSecond = ZIndex(first) - ZIndex(second);
  ASSERT_GT(firstBelowSecond, 0);
  const size_t recordsBefore = one.Records().size();

  // Watches the frames until they are done: how often they came up, and
  // whether the border showed red and the window through the middle.
  struct Watch {
    int flashes = 0;
    bool wasShown = false, redBorder = false, clearMiddle = true;
  };
  const auto watch = [&](const RECT& box) {
    Watch w;
    HDC screen = GetDC(nullptr);
    const int inset = Scale(kLocateFrameThickness, window->Dpi()) / 2;
    EXPECT_TRUE(PumpUntil(
        [&] {
          const std::vector<HWND> frames = window->Targets().Locating().Windows();
          const bool shown = !frames.empty() && IsWindowVisible(frames.front());
          if (shown && !w.wasShown) {
            ++w.flashes;
            PumpFor(60);  // painted
            w.redBorder = w.redBorder || Red(GetPixel(screen, box.left + inset, (box.top + box.bottom) / 2));
            w.clearMiddle = w.clearMiddle && !Red(GetPixel(screen, (box.left + box.right) / 2, box.top + 40));
          }
          w.wasShown = shown;
          return !window->Targets().Locating().Flashing();
        },
        10000));
    ReleaseDC(nullptr, screen);
    return w;
  };

  ClickCell(0, kColumnTitle);
  ClickButton(kLocateButton);
  ASSERT_EQ(window->Targets().Locating().Windows().size(), 1u);
  HWND frame = window->Targets().Locating().Windows().front();
  const RECT box = RectOf(first);
  EXPECT_TRUE(SameRect(RectOf(frame), box)) << Describe(RectOf(frame)) << " around " << Describe(box);
  EXPECT_TRUE(GetWindowLongPtrW(frame, GWL_EXSTYLE) & WS_EX_TOPMOST);
  const Watch seen = watch(box);
  EXPECT_EQ(seen.flashes, kLocateFlashes);
  EXPECT_TRUE(seen.redBorder) << "no frame was drawn over the window";
  EXPECT_TRUE(seen.clearMiddle) << "the frame covered the window";
  EXPECT_FALSE(IsWindowVisible(frame));
  // Nothing came forward: the window stays below the other, this window
  // keeps the front, and the window was sent no input.
  EXPECT_EQ(GetForegroundWindow(), window->Handle());
  EXPECT_EQ(ZIndex(first) - ZIndex(second), firstBelowSecond);
  EXPECT_EQ(one.Records().size(), recordsBefore);

  // A double click on a row's handle locates its window, and no editor opens.
  Xdo("mousemove " + CellPoint(1, kColumnHandle) + " click --repeat 2 --delay 80 1");
  ASSERT_EQ(window->Targets().Locating().Windows().size(), 1u);
  EXPECT_TRUE(SameRect(RectOf(window->Targets().Locating().Windows().front()), RectOf(second)));
  EXPECT_EQ(window->Targets().ValuesEditor(), nullptr);
  EXPECT_EQ(watch(RectOf(second)).flashes, kLocateFlashes);

  // Both rows selected: a frame over each; a window closed since is named.
  ClickCell(0, kColumnTitle);
  ClickCell(1, kColumnTitle, "shift");
  ClickButton(kLocateButton);
  EXPECT_EQ(window->Targets().Locating().Windows().size(), 2u);
  EXPECT_TRUE(shown.empty());
  one.Quit();
  other.Quit();
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(first) && !IsWindow(second); }));
  ClickButton(kLocateButton);
  EXPECT_TRUE(window->Targets().Locating().Windows().empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "窗口【" + std::to_string(reinterpret_cast<intptr_t>(first)) + "】已经关闭，无法定位\r\n窗口【" +
                          std::to_string(reinterpret_cast<intptr_t>(second)) + "】已经关闭，无法定位");
}

TEST_F(TargetList, ClearingAsksFirstWhenAnyRowHoldsValues) {
  ProbeProcess probe(L"Clear probe", 2);
  ASSERT_TRUE(probe.Ready());
  const auto fill = [&] {
    Pick(probe.Hwnd("top#1"));
    Pick(probe.Hwnd("top#2"));
  };
  fill();
  Click(kClearTargetsButton);
  EXPECT_TRUE(questions.empty()) << "nothing typed into the rows, nothing to ask";
  EXPECT_EQ(Rows(), 0);

  fill();
  window->Targets().EditRowValues(1);
  SetWindowTextW(window->Targets().ValuesEditor(), L"\tpassword");
  SendMessageW(window->Targets().ValuesEditor(), WM_KEYDOWN, VK_RETURN, 0);
  yes = false;
  Click(kClearTargetsButton);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "列表中的窗口填有参数，清空后这些参数也会一起删除。\r\n确定要清空吗？");
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(ListViewCell(List(), 1, kColumnValues), " | password");
  yes = true;
  Click(kClearTargetsButton);
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(WindowText(C(kTargetCountLabel)), "数据量：0");
}

TEST_F(TargetList, EnterInTheKeywordBoxSearchesAsTheButtonDoes) {
  ProbeProcess probe(L"Enter probe", 2);
  ASSERT_TRUE(probe.Ready());
  // Through the dialog keys of the program's own message loop.
  HWND main = window->Handle();
  Xdo("mousemove " + MiddleOf(C(kKeywordEdit)) + " click 1", main);
  ASSERT_EQ(GetFocus(), C(kKeywordEdit));
  Xdo("type --delay 30 'Enter probe'", main);
  ASSERT_EQ(WindowText(C(kKeywordEdit)), "Enter probe");
  Xdo("key Return", main);
  EXPECT_TRUE(PumpUntil([&] { return Rows() == 2; }, 3000, main)) << Rows();
  EXPECT_EQ(WindowText(C(kTargetCountLabel)), "数据量：2");
  EXPECT_EQ(WindowText(C(kKeywordEdit)), "Enter probe") << "Enter typed into the box";
  EXPECT_EQ(GetFocus(), C(kKeywordEdit));
}

}  // namespace
}  // namespace vorrel::testing
