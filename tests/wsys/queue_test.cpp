/*
 * Drives the message queue through its public calls and checks delivery order, idle painting, the
 * abort pump, quitting and window removal. Each test starts from a reset queue with no hook and
 * with window 5 bound to a recording procedure. Messages taken by peek or get go to that procedure
 * through dispatch, while the abort pump dispatches by itself, so tests of the pump look at the
 * shared record.
 */
#include "wsys/queue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wsys;

namespace {

std::vector<Msgtype> seen;

// The result 7 differs from the 0 of a send to a removed window, so a 7 out of dispatch shows that
// this procedure ran.
long32 fnrecord(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  seen.push_back(Msgtype{hwnd, msg, wprm, lprm});
  return 7;
}

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fnresetqueue();
    fnsetpumphook(nullptr);
    seen.clear();
    fnsetwndproc(5, fnrecord);
  }
};

TEST_F(QueueTest, PostedMessagesComeBackInOrderAndPaintOnlyWhenIdle) {
  fninvalidate(5);
  fnpost(5, WMCOMMAND, 101, 0);
  // The low word of the last argument is the repeat count and the high word the character, so
  // translating this key gives a WMCHAR with wprm 'a' and lprm 1.
  fnpost(5, WMKEYDOWN, 65, 1 | ('a' << 16));
  fnpost(5, WMKEYDOWN, 66, 1 | ('b' << 16));
  Msgtype m;
  ASSERT_TRUE(fnpeek(&m));
  EXPECT_EQ(m.msg, WMCOMMAND);
  ASSERT_TRUE(fnpeek(&m));
  EXPECT_EQ(m.msg, WMKEYDOWN);
  fntranslate(&m);
  ASSERT_TRUE(fnpeek(&m));  // the character comes before the next key
  EXPECT_EQ(m.msg, WMCHAR);
  EXPECT_EQ(m.wprm, 'a');
  EXPECT_EQ(m.lprm, 1);
  ASSERT_TRUE(fnpeek(&m));
  EXPECT_EQ(m.msg, WMKEYDOWN);
  EXPECT_EQ(m.wprm, 66);
  ASSERT_TRUE(fnpeek(&m));
  EXPECT_EQ(m.msg, WMPAINT);
  EXPECT_EQ(fndispatch(&m), 7);
  EXPECT_FALSE(fnpeek(&m));  // painting validated the window
}

TEST_F(QueueTest, AbortConsumesSuspendAndDispatchesTheRest) {
  fnpost(5, WMCOMMAND, 101, 0);
  fnpost(5, WMCOMMAND, SUSPENDCOMMAND, 0);
  fnpost(5, WMCOMMAND, 102, 0);
  EXPECT_FALSE(fnpumpabort());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].wprm, 101);
  EXPECT_EQ(fnqueued(), 1);  // the command after Suspend still waits
  EXPECT_TRUE(fnpumpabort());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].wprm, 102);
  EXPECT_EQ(fnqueued(), 0);
}

TEST_F(QueueTest, AbortLeavesQuitForTheMainLoop) {
  fnpostquit(3);
  EXPECT_TRUE(fnpumpabort());
  Msgtype m;
  EXPECT_FALSE(fnget(&m));
  EXPECT_EQ(m.msg, WMQUIT);
  EXPECT_EQ(m.wprm, 3);
}

TEST_F(QueueTest, RemovedWindowLosesItsMessages) {
  fnpost(5, WMCOMMAND, 1, 0);
  fninvalidate(5);
  fnremovewnd(5);
  Msgtype m;
  EXPECT_FALSE(fnpeek(&m));
  EXPECT_EQ(fnsend(5, WMCOMMAND, 1, 0), 0);
}

int hookcalls = 0;
void fnhook(Boolean) {
  // Posts on the first call alone; otherwise each pump would put another message in the queue.
  if (hookcalls++ == 0) fnpost(5, WMCOMMAND, 30, 0);
}

TEST_F(QueueTest, HookDeliversEventsBeforeEveryTake) {
  hookcalls = 0;
  fnsetpumphook(fnhook);
  Msgtype m;
  ASSERT_TRUE(fnget(&m));
  EXPECT_EQ(m.wprm, 30);
  fnsetpumphook(nullptr);
}

}  // namespace
