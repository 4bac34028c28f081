#include "automation/image/capture_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "eventually.h"

namespace vorrel {
namespace {

using testing::Eventually;

// One call of an object on its own thread: it asks for `need` bytes and
// notes its name in `served` when it has them, then holds them until
// `end` is set.
class Call {
 public:
  Call(CaptureLedger& ledger, std::string name, std::size_t need, std::vector<std::string>& served,
       std::mutex& servedLock, CancelToken cancel = {})
      : ledger_(ledger) {
    thread_ = std::thread([this, name, need, &served, &servedLock, cancel] {
      ledger_.BeginCall(share_);
      const bool held = ledger_.Hold(share_, need, cancel, [] {});
      {
        const std::lock_guard<std::mutex> hold(servedLock);
        served.push_back(held ? name : name + " cancelled");
      }
      heldBytes_ = share_.held;
      end_.get_future().wait();
      ledger_.EndCall(share_, 0);
    });
  }
  ~Call() { End(); }
  void End() {
    if (!thread_.joinable()) return;
    end_.set_value();
    thread_.join();
  }
  std::size_t HeldBytes() const { return heldBytes_; }

 private:
  CaptureLedger& ledger_;
  CaptureShare share_;
  std::atomic<std::size_t> heldBytes_{0};
  std::promise<void> end_;
  std::thread thread_;
};

// Ends a call that holds memory before the calls declared earlier go, so a
// test that fails midway never leaves a call waiting for it forever.
struct EndsFirst {
  Call& call;
  ~EndsFirst() { call.End(); }
};

struct Ledger : ::testing::Test {
  CaptureLedger ledger{100, 50};
  std::mutex servedLock;
  std::vector<std::string> served;

  std::vector<std::string> Served() {
    const std::lock_guard<std::mutex> hold(servedLock);
    return served;
  }
  std::size_t ServedCount() { return Served().size(); }
};

// A large capture that waits is served before small ones that came after
// it, although each of them would fit at once: they wait behind it.
TEST_F(Ledger, WaitingCallsAreServedInTheOrderTheyCame) {
  Call first(ledger, "first", 60, served, servedLock);
  ASSERT_TRUE(Eventually([&] { return ServedCount() == 1; }));
  Call large(ledger, "large", 80, served, servedLock);
  ASSERT_TRUE(Eventually([&] { return ledger.Waiting() == 1; }));
  Call small(ledger, "small", 30, served, servedLock);  // 60 + 30 fit, but the large one came first
  const EndsFirst endFirst{first};
  ASSERT_TRUE(Eventually([&] { return ledger.Waiting() == 2 || ServedCount() > 1; }));
  ASSERT_EQ(Served(), std::vector<std::string>{"first"});
  EXPECT_EQ(ledger.Counted(), 60u);

  first.End();
  ASSERT_TRUE(Eventually([&] { return ServedCount() == 2; }));
  ASSERT_EQ(Served(), (std::vector<std::string>{"first", "large"}));
  EXPECT_EQ(ledger.Waiting(), 1u);  // 80 + 30 do not fit
  large.End();
  ASSERT_TRUE(Eventually([&] { return ServedCount() == 3; }));
  EXPECT_EQ(Served(), (std::vector<std::string>{"first", "large", "small"}));
  small.End();
  EXPECT_EQ(ledger.Counted(), 0u);
  EXPECT_EQ(ledger.Waiting(), 0u);
}

// While a call waits, memory given back is not kept: an object that kept
// it would take it again at its next call, ahead of the waiting one.
TEST_F(Ledger, WhileCallsWaitNoCallKeepsItsMemory) {
  CaptureShare keeper;
  ledger.BeginCall(keeper);
  ASSERT_TRUE(ledger.Hold(keeper, 40, {}, [] {}));
  Call holder(ledger, "holder", 40, served, servedLock);
  ASSERT_TRUE(Eventually([&] { return ServedCount() == 1; }));
  Call large(ledger, "large", 60, served, servedLock);
  const EndsFirst endHolder{holder};
  ASSERT_TRUE(Eventually([&] { return ledger.Waiting() == 1; }));
  EXPECT_FALSE(ledger.EndCall(keeper, 40));
  EXPECT_EQ(ledger.Kept(), 0u);
  ASSERT_TRUE(Eventually([&] { return ServedCount() == 2; }));  // 40 + 60 fit now
  EXPECT_EQ(Served(), (std::vector<std::string>{"holder", "large"}));
  ledger.BeginCall(keeper);
  EXPECT_TRUE(ledger.EndCall(keeper, 0));
  EXPECT_TRUE(ledger.EndCall(keeper, 30)) << "nobody waits: kept again";
  EXPECT_EQ(ledger.Kept(), 30u);
  ledger.Forget(keeper);
}

// A stop ends a wait at once, whoever holds the memory and for however
// long; the cancelled call holds nothing, and the call behind it moves up.
TEST_F(Ledger, ACancelledWaitEndsAtOnceHoldingNothing) {
  Call holder(ledger, "holder", 90, served, servedLock);
  ASSERT_TRUE(Eventually([&] { return ServedCount() == 1; }));
  CancelSource stop;
  Call waiting(ledger, "waiting", 50, served, servedLock, stop.Token());
  ASSERT_TRUE(Eventually([&] { return ledger.Waiting() == 1; }));
  Call behind(ledger, "behind", 5, served, servedLock);  // would fit, but waits its turn
  const EndsFirst endHolder{holder};
  ASSERT_TRUE(Eventually([&] { return ledger.Waiting() == 2 || ServedCount() > 1; }));
  EXPECT_EQ(Served(), std::vector<std::string>{"holder"});

  stop.Raise();
  ASSERT_TRUE(Eventually([&] { return ServedCount() == 3; }));
  // The cancelled call and the one behind it wake together; which of the
  // two threads notes itself first is theirs to decide.
  std::vector<std::string> names = Served();
  std::sort(names.begin() + 1, names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"holder", "behind", "waiting cancelled"}));
  EXPECT_EQ(waiting.HeldBytes(), 0u);
  EXPECT_EQ(ledger.Counted(), 95u);
  EXPECT_EQ(ledger.Waiting(), 0u);
}

// A call cancelled before it asks takes nothing, even where it would fit,
// and gives back what it held.
TEST_F(Ledger, ACallCancelledBeforeItAsksTakesNothing) {
  CancelSource stop;
  stop.Raise();
  CaptureShare share;
  EXPECT_TRUE(ledger.Hold(share, 10, {}, [] {}));
  int letGo = 0;
  EXPECT_FALSE(ledger.Hold(share, 20, stop.Token(), [&] { ++letGo; }));
  EXPECT_EQ(share.held, 0u);
  EXPECT_EQ(letGo, 1);
  EXPECT_EQ(ledger.Counted(), 0u);
}

// One capture larger than the whole budget still runs once no other call
// holds any, and only then.
TEST_F(Ledger, ACaptureLargerThanTheBudgetRunsAlone) {
  Call other(ledger, "other", 10, served, servedLock);
  ASSERT_TRUE(Eventually([&] { return ServedCount() == 1; }));
  Call huge(ledger, "huge", 500, served, servedLock);
  const EndsFirst endOther{other};
  ASSERT_TRUE(Eventually([&] { return ledger.Waiting() == 1; }));
  other.End();
  ASSERT_TRUE(Eventually([&] { return ServedCount() == 2; }));
  EXPECT_EQ(Served(), (std::vector<std::string>{"other", "huge"}));
  EXPECT_EQ(huge.HeldBytes(), 500u);
}

}  // namespace
}  // namespace vorrel
