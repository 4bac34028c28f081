#include "script/window_values.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

struct FillCase {
  const char* text;
  WindowValues values;
  const char* filled;
  std::vector<int> missing;
};

TEST(WindowValues, FillsFieldsAndLeavesOtherBracesAlone) {
  const WindowValues nine = {"v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9"};
  const FillCase cases[] = {
      {"{参数}", {"张三"}, "张三", {}},
      {"{参数1}/{参数2}", {"user", "pa,ss"}, "user/pa,ss", {}},
      {"{参数1}{参数2}{参数3}{参数4}{参数5}{参数6}{参数7}{参数8}{参数9}", nine, "v1v2v3v4v5v6v7v8v9", {}},
      {"账号{参数}密码{参数2}", {"甲"}, "账号甲密码", {2}},
      {"{参数3}{参数3}{参数2}", {}, "", {3, 2}},
      {"{参数0}{参数10}{参数x}{参}{ 参数1}{参数1", {"a"}, "{参数0}{参数10}{参数x}{参}{ 参数1}{参数1", {}},
      {"{{参数1}} {{ {", {"a"}, "{参数1}} { {", {}},
      {"{{{参数1}", {"a"}, "{a", {}},
      {"no braces at all", {"a"}, "no braces at all", {}},
      {"D:\\img\\{参数}.bmp", {"窗口3"}, "D:\\img\\窗口3.bmp", {}},
      {"{参数1}", {""}, "", {}},
      {"", {"a"}, "", {}},
  };
  for (const FillCase& c : cases) {
    std::vector<int> missing;
    EXPECT_EQ(FillValues(c.text, c.values, &missing), c.filled) << c.text;
    EXPECT_EQ(missing, c.missing) << c.text;
  }
}

TEST(WindowValues, ListsTheFieldsALineUses) {
  EXPECT_EQ(ValueFieldsUsed("键盘输入字符,{参数2}{参数}{参数2}{{参数5}"), (std::vector<int>{1, 2}));
  EXPECT_TRUE(ValueFieldsUsed("键盘输入字符,{参数0}").empty());
}

TEST(WindowValues, ReadsAndWritesValuesFiles) {
  const std::vector<WindowValues> rows = ParseValuesText("a\tb\r\n\r\n中文\t\tc\nlast");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (WindowValues{"a", "b"}));
  EXPECT_TRUE(rows[1].empty());
  EXPECT_EQ(rows[2], (WindowValues{"中文", "", "c"}));
  EXPECT_EQ(rows[3], (WindowValues{"last"}));
  EXPECT_EQ(FormatValuesText(rows), "a\tb\r\n\r\n中文\t\tc\r\nlast\r\n");
  EXPECT_EQ(ParseValuesText(FormatValuesText(rows)), rows);
  EXPECT_TRUE(ParseValuesText("").empty());
  EXPECT_EQ(ParseValuesText("x\r\n").size(), 1u);
}

TEST(WindowValues, KeepsAtMostNineFieldsARow) {
  const WindowValues row = ValuesFromEditText("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11");
  ASSERT_EQ(row.size(), 9u);
  EXPECT_EQ(row.back(), "9");
  EXPECT_EQ(ValuesCellText({"a", "b c", ""}), "a | b c | ");
  EXPECT_EQ(ValuesEditText({"a", "b"}), "a\tb");
}

TEST(WindowValues, SaysWhenAnImportDoesNotMatchTheList) {
  EXPECT_EQ(ImportCountMessage(3, 3), "");
  EXPECT_NE(ImportCountMessage(5, 3).find("多 2 行"), std::string::npos);
  EXPECT_NE(ImportCountMessage(1, 3).find("最后 2 个窗口没有参数"), std::string::npos);
}

}  // namespace
}  // namespace vorrel
