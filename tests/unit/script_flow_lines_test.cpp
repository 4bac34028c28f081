// The lines that wait, find colours and go on by what they found: how each
// is read, how a script's labels are resolved, and how the editors write
// them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/line_format.h"
#include "script/parsed_script.h"
#include "script/script_action.h"

namespace vorrel {
namespace {

using P = ParsedAction::Problem;

JumpTarget To(std::string label) { return {std::move(label), -1}; }

TEST(FlowLines, FindImageReadsItsWaitAndItsLabels) {
  const struct {
    std::string line;
    FindImageAction read;
  } cases[] = {
      // Today's line: one look, on at the next line.
      {"找图,D:\\img\\ok.bmp,左键单击,0,", {"D:\\img\\ok.bmp", FoundClick::kLeft, 0, {}}},
      {"找图,ok.bmp,右键单击,2", {"ok.bmp", FoundClick::kRight, 2, {}}},
      {"找图,ok.bmp,不点击,0,2000,好,等", {"ok.bmp", FoundClick::kNone, 0, {2000, To("好"), To("等")}}},
      {"找图,ok.bmp,左键双击,1,,,没找到", {"ok.bmp", FoundClick::kLeftDouble, 1, {0, {}, To("没找到")}}},
      {"找图,ok.bmp,左键单击,0,0,好", {"ok.bmp", FoundClick::kLeft, 0, {0, To("好"), {}}}},
      {"找图,loading.bmp,不点击,0,0,等,", {"loading.bmp", FoundClick::kNone, 0, {0, To("等"), {}}}},
      // A wait below 0 or that is no number looks once (check warns).
      {"找图,ok.bmp,左键单击,0,-5", {"ok.bmp", FoundClick::kLeft, 0, {}}},
      {"找图,ok.bmp,左键单击,0,soon", {"ok.bmp", FoundClick::kLeft, 0, {}}},
      {"找图,ok.bmp,左键单击,0,99999999999", {"ok.bmp", FoundClick::kLeft, 0, {99999999999, {}, {}}}},
      // Labels are names as written: blanks and case stay.
      {"找图,ok.bmp,左键单击,0,10, A ,b", {"ok.bmp", FoundClick::kLeft, 0, {10, To(" A "), To("b")}}},
  };
  for (const auto& c : cases) {
    const ParsedAction a = ParseActionLine(c.line);
    ASSERT_TRUE(a.IsAction()) << c.line;
    ASSERT_EQ(a.kind, ActionKind::kFindImage);
    EXPECT_EQ(a.As<FindImageAction>(), c.read) << c.line;
  }
}

TEST(FlowLines, FindColourReadsItsAreaPatternClickAndWhatFollows) {
  const ParsedAction a =
      ParseActionLine("找色,0,0,9999,9999,C81E1E|1:0:FAFAFA|0:1:0A0A0A-080808,左键单击,2000,,没找到");
  ASSERT_TRUE(a.IsAction());
  ASSERT_EQ(a.kind, ActionKind::kFindColour);
  const FindColourAction& f = a.As<FindColourAction>();
  EXPECT_EQ(f.area, (Rect{0, 0, 9999, 9999}));
  EXPECT_EQ(f.colour, "C81E1E|1:0:FAFAFA|0:1:0A0A0A-080808");
  EXPECT_EQ(f.click, FoundClick::kLeft);
  EXPECT_EQ(f.then, (FindThen{2000, {}, To("没找到")}));
  // The pattern is prepared with the line: the first point's exact colour
  // (bytes blue, green, red), then each further point at its offset.
  EXPECT_EQ(f.pattern.anchor, (ChannelRange{{0x1E, 0x1E, 0xC8}, {0x1E, 0x1E, 0xC8}}));
  ASSERT_EQ(f.pattern.points.size(), 2u);
  EXPECT_EQ(f.pattern.points[0], (SearchPoint{1, 0, {{0xFA, 0xFA, 0xFA}, {0xFA, 0xFA, 0xFA}}}));
  EXPECT_EQ(f.pattern.points[1], (SearchPoint{0, 1, {{0x02, 0x02, 0x02}, {0x12, 0x12, 0x12}}}));

  const ParsedAction plain = ParseActionLine("找色,10,-5,x,40,c81e1e-101010,不点击");
  ASSERT_TRUE(plain.IsAction());
  EXPECT_EQ(plain.As<FindColourAction>().area, (Rect{10, -5, 0, 40}));
  EXPECT_EQ(plain.As<FindColourAction>().click, FoundClick::kNone);
  EXPECT_EQ(plain.As<FindColourAction>().then, FindThen{});
  EXPECT_EQ(plain.As<FindColourAction>().pattern.anchor, (ChannelRange{{0x0E, 0x0E, 0xB8}, {0x2E, 0x2E, 0xD8}}));
}

TEST(FlowLines, LabelsJumpsAndRandomDelays) {
  EXPECT_EQ(ParseActionLine("标签,开始").As<LabelAction>().name, "开始");
  EXPECT_EQ(ParseActionLine("标签, a ").As<LabelAction>().name, " a ");
  const struct {
    std::string line;
    JumpAction read;
  } jumps[] = {
      {"跳转,a", {To("a"), -1, -1}},     {"跳转,a,", {To("a"), -1, -1}},
      {"跳转,a,3", {To("a"), 3, -1}},    {"跳转,a,0", {To("a"), 0, -1}},
      {"跳转,a,-2", {To("a"), 0, -1}},  // never jumps (check warns)
      {"跳转,a,many", {To("a"), 0, -1}}, {"跳转,a,99999999999", {To("a"), 2147483647, -1}},
  };
  for (const auto& c : jumps) {
    const ParsedAction a = ParseActionLine(c.line);
    ASSERT_TRUE(a.IsAction()) << c.line;
    EXPECT_EQ(a.As<JumpAction>(), c.read) << c.line;
  }
  const struct {
    std::string line;
    DelayAction read;
  } delays[] = {
      {"延时,100~500,毫秒", {100, 500, 1}}, {"延时,2～5,秒钟", {2, 5, 1000}},  // the full-width tilde
      {"延时,500~100,毫秒", {500, 100, 1}}, {"延时,~5,分钟", {0, 5, 60000}},  {"延时,-3~3,毫秒", {-3, 3, 1}},
      {"延时,1~2~3,毫秒", {1, 2, 1}},       {"延时,1 ~ 2,毫秒", {1, 2, 1}},   {"延时,7,毫秒", {7, 7, 1}},
  };
  for (const auto& c : delays) {
    const ParsedAction a = ParseActionLine(c.line);
    ASSERT_TRUE(a.IsAction()) << c.line;
    EXPECT_EQ(a.As<DelayAction>(), c.read) << c.line;
  }
}

TEST(FlowLines, LinesThatAreNoAction) {
  const struct {
    std::string line;
    P problem;
  } cases[] = {
      {"找图,a.bmp,左键单击", P::kTooFewFields},
      {"找色,0,0,9999,9999,C81E1E", P::kTooFewFields},
      {"找色,0,0,9999,9999,C81E1G,左键单击", P::kBadColour},
      {"找色,0,0,9999,9999,,左键单击", P::kBadColour},
      {"找色,0,0,9999,9999,{参数1},左键单击", P::kBadColour},  // a colour takes no per-window values
      {"找色,0,0,9999,9999,C81E1E|0:0:FFFFFF,左键单击", P::kBadColour},
      {"标签", P::kTooFewFields},
      {"标签,", P::kTooFewFields},
      {"标签,,", P::kNoLabelName},
      {"跳转,", P::kTooFewFields},
      {"跳转,,3", P::kNoLabelName},
      {"延时,1~2,天", P::kUnknownUnit},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseActionLine(c.line).problem, c.problem) << c.line;
}

// Labels resolve once, for the whole script: each jump and find holds its
// label's line; counted jumps get their places in a pass's counts.
TEST(FlowScript, LabelsResolveToTheirLines) {
  const ParsedScript s = ParseScript(
      "标签,开始\r\n"                            // 0
      "找图,ok.bmp,左键单击,0,2000,完,开始\r\n"  // 1
      "跳转,开始,3\r\n"                          // 2
      "找色,0,0,9,9,FFFFFF,不点击,,完\r\n"       // 3
      "跳转,开始\r\n"                            // 4
      "跳转,完,0\r\n"                            // 5
      "标签,完\r\n");                            // 6
  EXPECT_TRUE(s.Runnable());
  EXPECT_TRUE(s.errors.empty());
  EXPECT_EQ(s.actions[1].As<FindImageAction>().then.found.index, 6);
  EXPECT_EQ(s.actions[1].As<FindImageAction>().then.notFound.index, 0);
  EXPECT_EQ(s.actions[2].As<JumpAction>(), (JumpAction{{"开始", 0}, 3, 0}));
  EXPECT_EQ(s.actions[3].As<FindColourAction>().then.found.index, 6);
  EXPECT_EQ(s.actions[3].As<FindColourAction>().then.notFound.index, -1);  // empty: the next line
  EXPECT_EQ(s.actions[4].As<JumpAction>(), (JumpAction{{"开始", 0}, -1, -1}));
  EXPECT_EQ(s.actions[5].As<JumpAction>(), (JumpAction{{"完", 6}, 0, 1}));
  EXPECT_EQ(s.countedJumps, 2);
  EXPECT_EQ(ScriptLabels("标签,b\r\n标签,a\r\n跳转,a\r\n标签,,\r\n标签,b"), (std::vector<std::string>{"b", "a"}));
}

TEST(FlowScript, UnknownAndTwiceNamedLabelsAreErrorsWithTheirLines) {
  using K = ScriptError::Kind;
  const struct {
    std::string script;
    std::vector<ScriptError> errors;
  } cases[] = {
      {"跳转,a", {{K::kUnknownLabel, 1, "a", 0}}},
      {"标签,a\r\n跳转,A", {{K::kUnknownLabel, 2, "A", 0}}},        // case counts
      {"标签,a\r\n跳转,a \r\n", {{K::kUnknownLabel, 2, "a ", 0}}},  // and blanks
      {"标签,a\r\n鼠标中键上滚\r\n标签,a\r\n标签,a", {{K::kLabelTwice, 3, "a", 1}, {K::kLabelTwice, 4, "a", 1}}},
      {"找图,ok.bmp,左键单击,0,100,x,y\r\n标签,x", {{K::kUnknownLabel, 1, "y", 0}}},
      {"找色,0,0,9,9,FFFFFF,不点击,,p,q", {{K::kUnknownLabel, 1, "p", 0}, {K::kUnknownLabel, 1, "q", 0}}},
      // A label line that is no action names no place.
      {"标签,,\r\n跳转,", {}},
      {"跳转,z\r\n标签,q\r\n标签,q", {{K::kUnknownLabel, 1, "z", 0}, {K::kLabelTwice, 3, "q", 2}}},
  };
  for (const auto& c : cases) {
    const ParsedScript s = ParseScript(c.script);
    EXPECT_EQ(s.errors, c.errors) << c.script;
    EXPECT_EQ(s.Runnable(), c.errors.empty()) << c.script;
  }
}

// What the editors append reads back as what they were given; a find-image
// line without a wait or labels keeps the form every version reads.
TEST(LineFormat, WrittenLinesReadBackAsWritten) {
  const struct {
    std::string line;
    std::string expected;
  } cases[] = {
      {FindImageLine("D:\\img\\ok.bmp", FoundClick::kLeft, 0), "找图,D:\\img\\ok.bmp,左键单击,0,"},
      {FindImageLine("ok.bmp", FoundClick::kNone, 3, {2000, To("好"), To("等")}), "找图,ok.bmp,不点击,3,2000,好,等"},
      {FindImageLine("ok.bmp", FoundClick::kRight, 1, {0, {}, To("等")}), "找图,ok.bmp,右键单击,1,,,等"},
      {FindImageLine("ok.bmp", FoundClick::kLeftDouble, 2, {1500, {}, {}}), "找图,ok.bmp,左键双击,2,1500"},
      {FindImageLine("ok.bmp", FoundClick::kLeft, 0, {0, To("好"), {}}), "找图,ok.bmp,左键单击,0,,好"},
      {FindColourLine({0, 0, 9999, 9999}, "C81E1E|1:0:FAFAFA", FoundClick::kLeft, {2000, {}, To("没找到")}),
       "找色,0,0,9999,9999,C81E1E|1:0:FAFAFA,左键单击,2000,,没找到"},
      {FindColourLine({-5, 3, 40, 50}, "00FF00-101010", FoundClick::kNone), "找色,-5,3,40,50,00FF00-101010,不点击"},
      {LabelLine("开始"), "标签,开始"},
      {JumpLine("开始"), "跳转,开始"},
      {JumpLine("开始", 0), "跳转,开始,0"},
      {JumpLine("开始", 5), "跳转,开始,5"},
      {DelayLine(100, 500, "毫秒"), "延时,100~500,毫秒"},
      {DelayLine(3, 3, "秒钟"), "延时,3,秒钟"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.line, c.expected);
    const ParsedAction a = ParseActionLine(c.line);
    EXPECT_TRUE(a.IsAction()) << c.line;
  }
  // Read back, each gives its values.
  EXPECT_EQ(ParseActionLine(cases[1].line).As<FindImageAction>(),
            (FindImageAction{"ok.bmp", FoundClick::kNone, 3, {2000, To("好"), To("等")}}));
  EXPECT_EQ(ParseActionLine(cases[5].line).As<FindColourAction>().then, (FindThen{2000, {}, To("没找到")}));
  EXPECT_EQ(ParseActionLine(cases[10].line).As<JumpAction>().times, 5);
  EXPECT_EQ(ParseActionLine(cases[11].line).As<DelayAction>(), (DelayAction{100, 500, 1}));
  for (FoundClick click : {FoundClick::kNone, FoundClick::kLeft, FoundClick::kLeftDouble, FoundClick::kRight}) {
    EXPECT_EQ(ParseActionLine(FindImageLine("a.bmp", click, 0)).As<FindImageAction>().click, click);
  }
}

TEST(LineFormat, ALabelNameIsAnyTextAFieldCanHold) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"开始", ""},
      {" a b ", ""},
      {"{参数1}", ""},
      {"", "标签名不能为空"},
      {"a,b", "标签名中不能有英文逗号“,”（脚本用它分隔各项）"},
      {"a\r\nb", "标签名中不能换行"},
      {"a\nb", "标签名中不能换行"},
  };
  for (const auto& [name, problem] : cases) EXPECT_EQ(LabelNameProblem(name), problem) << name;
}

}  // namespace
}  // namespace vorrel
