#include "base/cancel_token.h"

#include <gtest/gtest.h>

#include <vector>

#include "cancel_token_cases.h"

namespace vorrel {
namespace {

TEST(CancelToken, RaiseCallsTheWakesRegisteredThenAndOnlyThose) {
  CancelSource source;
  const CancelToken token = source.Token();
  EXPECT_FALSE(token.Raised());
  EXPECT_FALSE(CancelToken().Raised());
  std::vector<const char*> woken;
  {
    const CancelWake gone(token, [&] { woken.push_back("gone"); });
  }
  const CancelWake first(token, [&] { woken.push_back("first"); });
  const CancelWake second(token, [&] { woken.push_back("second"); });
  const CancelWake none(CancelToken(), [&] { woken.push_back("none"); });
  source.Raise();
  source.Raise();  // once raised, raised: nobody is woken twice
  EXPECT_TRUE(token.Raised());
  EXPECT_TRUE(source.Raised());
  EXPECT_EQ(woken, (std::vector<const char*>{"first", "second"}));
  const CancelWake late(token, [&] { woken.push_back("late"); });  // the waiter checks Raised() itself
  EXPECT_EQ(woken.size(), 2u);
  EXPECT_FALSE(CancelSource().Token().Raised()) << "each source is its own";
}

TEST(CancelToken, EveryWaitEndsWhenRaised) { EXPECT_TRUE(testcases::EveryWaitEndsWhenRaised(2000)); }

}  // namespace
}  // namespace vorrel
