// The log's rows as copied and saved, and the offer of "检查窗口" after a
// worker's fault.
#include <gtest/gtest.h>

#include "engine/row_state.h"
#include "ui/main_window/fault_offers.h"
#include "ui/main_window/log_rows_text.h"

namespace vorrel {
namespace {

TEST(LogRowsText, EachRowItsTimeATabItsMessageAndCrLf) {
  const std::vector<RunLogRow> rows = {{"2026年1月5日0时46分42秒", "窗口【4242】开始执行了", 4242},
                                       {"2026年1月5日0时46分43秒", "执行完成了", 0}};
  const std::string text = "2026年1月5日0时46分42秒\t窗口【4242】开始执行了\r\n2026年1月5日0时46分43秒\t执行完成了\r\n";
  EXPECT_EQ(LogRowsText(rows), text);
  EXPECT_EQ(LogFileBytes(rows), "\xEF\xBB\xBF" + text);
  EXPECT_EQ(LogRowsText({}), "");
  EXPECT_EQ(LogFileBytes({}), "\xEF\xBB\xBF");
}

const auto kNoneHeld = [](const RowRecord&) { return false; };

TEST(FaultOffers, OnceForEachWindowThatEndedOnAFaultAndAgainAfterARestart) {
  RowStates states;
  FaultOffers offers;
  RowRecord& a = states.Claim(1001, {3, "记事本"}, kNoneHeld);
  RowRecord& b = states.Claim(1002, {5, "写字板"}, kNoneHeld);
  RowRecord& c = states.Claim(1003, {7, "扫雷"}, kNoneHeld);
  a.Begin(1);
  b.Begin(1);
  c.Begin(1);
  EXPECT_EQ(offers.Take(states), "");  // running: nothing to offer
  a.SetPhase(RowPhase::kFault);
  c.SetPhase(RowPhase::kClosed);  // a closed window is no fault
  EXPECT_EQ(offers.Take(states),
            "第3行的窗口出错停止了：在“多线程窗口”页选中它，在窗口列表的右键菜单里点“检查窗口”，看看为什么");
  EXPECT_EQ(offers.Take(states), "");  // told once
  b.SetPhase(RowPhase::kFault);
  EXPECT_EQ(offers.Take(states),
            "第5行的窗口出错停止了：在“多线程窗口”页选中它，在窗口列表的右键菜单里点“检查窗口”，看看为什么");
  // Both started again, and both end on a fault again.
  a.Begin(1);
  b.Begin(1);
  EXPECT_EQ(offers.Take(states), "");
  b.SetPhase(RowPhase::kFault);
  a.SetPhase(RowPhase::kFault);
  EXPECT_EQ(offers.Take(states),
            "第3、5行的窗口出错停止了：在“多线程窗口”页选中它们，在窗口列表的右键菜单里点“检查窗口”，看看为什么");
}

}  // namespace
}  // namespace vorrel
