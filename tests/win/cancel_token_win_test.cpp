// The cancellation that stops a worker's waiting capture, with the system's
// threads: std::stop_callback hung here within a few hundred rounds.
#include <gtest/gtest.h>

#include "cancel_token_cases.h"

namespace vorrel::testing {
namespace {

TEST(CancelTokenWin, EveryWaitEndsWhenRaised) { EXPECT_TRUE(testcases::EveryWaitEndsWhenRaised(400)); }

}  // namespace
}  // namespace vorrel::testing
