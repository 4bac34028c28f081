// Fitting a list's columns into the list: what each gets when the fonts of
// the moment need more than designed, or the list has less room.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "ui/kit/layout.h"

namespace vorrel {
namespace {

struct FitCase {
  std::string what;
  std::vector<ColumnNeed> columns;
  int room;
  std::vector<int> widths;
};

TEST(ColumnFit, ColumnsShareTheRoomAsTheirNeedsSay) {
  const FitCase cases[] = {
      {"as designed, with room to spare", {{28, 20, false}, {92, 60, true}, {79, 70, false}}, 300, {28, 92, 79}},
      {"a text wider than designed takes from the column that gives way",
       {{180, 200, false}, {278, 40, true}}, 474, {200, 258}},
      {"the designed total, never more, even with more room", {{50, 60, false}, {50, 20, true}}, 500, {60, 40}},
      {"less room: the column that gives way goes first, to its least",
       {{28, 20, false}, {92, 60, true}, {79, 70, false}, {64, 38, false}}, 233, {28, 62, 79, 64}},
      {"then the others by what each has beyond its least",
       {{28, 20, false}, {92, 60, true}, {80, 70, false}, {64, 34, false}}, 200, {23, 60, 74, 43}},
      {"the last of two that give way goes first", {{50, 20, true}, {50, 20, true}}, 70, {50, 20}},
      {"every column at its least: wider than the room, nothing cut", {{40, 30, false}, {40, 35, true}}, 50,
       {30, 35}},
      {"a rounding pixel comes from the last column with some to spare",
       {{10, 0, false}, {10, 0, false}, {10, 0, false}}, 28, {10, 9, 9}},
      {"no columns", {}, 100, {}},
  };
  for (const FitCase& c : cases) {
    const std::vector<int> widths = FitColumnWidths(c.columns, c.room);
    EXPECT_EQ(widths, c.widths) << c.what;
    for (size_t i = 0; i < widths.size() && i < c.columns.size(); ++i) {
      EXPECT_GE(widths[i], c.columns[i].least) << c.what << ", column " << i;
    }
  }
}

}  // namespace
}  // namespace vorrel
