/*
 * Tests SimEventLoop, a simulated event loop whose clock moves only as its events run, and Timer,
 * which ticks on that loop. The timer tests cover the period, restarting, a timer that disables
 * itself, and ticks that are skipped while a handler waits inside the loop. The loop tests cover
 * waits that can never end, and what doEvents and runForMs run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/timer.h"
#include "platform/sim/sim_event_loop.h"

using platform::Timer;
using platform::sim::SimEventLoop;
using platform::sim::SimStall;

namespace {

struct TimerFixture : ::testing::Test {
  SimEventLoop loop;
  std::vector<double> ticks;
  // A 100 ms timer; each tick records the loop time at which it ran.
  Timer timer{loop, "Timer", 100};
  TimerFixture() {
    timer.onTick = [this] { ticks.push_back(loop.nowMs()); };
  }
};

}  // namespace

TEST_F(TimerFixture, PeriodicTimerTicksOncePerIntervalWhileEnabled) {
  timer.setEnabled(true);
  loop.runForMs(350);
  EXPECT_EQ(ticks, (std::vector<double>{100, 200, 300}));
  timer.setEnabled(false);
  loop.runForMs(500);
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimerFixture, RestartingStartsTheCountdownAfresh) {
  timer.setEnabled(true);
  loop.runForMs(80);
  timer.restart();  // what the link watchdog does on every good frame
  loop.runForMs(80);
  EXPECT_TRUE(ticks.empty());
  timer.setInterval(50);  // a new interval while enabled also restarts
  loop.runForMs(60);
  // Restarted at 80 and set to a 50 ms interval at 160, the timer ticks once, at 210.
  EXPECT_EQ(ticks, (std::vector<double>{210}));
}

TEST_F(TimerFixture, OneShotTimerIsOneThatDisablesItself) {
  timer.onTick = [this] {
    timer.setEnabled(false);
    ticks.push_back(loop.nowMs());
  };
  timer.setEnabled(true);
  loop.runForMs(1000);
  EXPECT_EQ(ticks, (std::vector<double>{100}));
}

TEST_F(TimerFixture, TickDueWhileItsHandlerWaitsIsSkipped) {
  int entered = 0;
  bool release = false;
  Timer other{loop, "Other", 350};
  other.onTick = [&] {
    other.setEnabled(false);
    release = true;
  };
  timer.onTick = [&] {
    ++entered;
    ticks.push_back(loop.nowMs());
    // The first tick waits inside its handler until the other timer releases it at 350; the loop
    // keeps running meanwhile, but this timer's handler is not entered again.
    if (entered == 1) loop.waitWhile([&] { return !release; });
  };
  timer.setEnabled(true);
  other.setEnabled(true);
  loop.runForMs(420);
  // Ticks at 200 and 300 fell inside the first handler's wait and were skipped.
  EXPECT_EQ(ticks, (std::vector<double>{100, 400}));
}

TEST(SimEventLoop, WaitThatCanNeverEndFailsLoudly) {
  SimEventLoop loop;
  bool flag = true;
  // Nothing is scheduled, so no event can change the flag, and the wait throws instead of hanging.
  EXPECT_THROW(loop.waitWhile([&] { return flag; }), SimStall);
}

TEST(SimEventLoop, WaitPassingTheTimeLimitFailsLoudly) {
  SimEventLoop loop;
  Timer t{loop, "T", 1000};
  t.onTick = [] {};
  t.setEnabled(true);
  // The 1 s timer keeps events coming, so the wait ends only when it passes the 10 s limit.
  loop.setTimeLimit(10'000 * platform::kMillisecond);
  EXPECT_THROW(loop.waitWhile([] { return true; }), SimStall);
}

TEST(SimEventLoop, DoEventsRunsOnlyWhatIsDueNow) {
  SimEventLoop loop;
  std::vector<int> order;
  loop.post([&] { order.push_back(1); });
  loop.scheduleIn(5 * platform::kMillisecond, [&] { order.push_back(3); });
  loop.post([&] { order.push_back(2); });
  loop.doEvents();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(loop.now(), 0);
}

TEST(SimEventLoop, RunForAbandonsAHandlerStillWaitingAtTheEnd) {
  SimEventLoop loop;
  bool finished = false;
  loop.runForMs(1000, [&] {
    loop.waitWhile([] { return true; });
    finished = true;
  });
  EXPECT_FALSE(finished);
  EXPECT_EQ(loop.nowMs(), 1000);
}
