#include <gtest/gtest.h>

#include <vector>

#include "config/auto_repeat.h"

using namespace config;

namespace {

// Holds a button for `heldMs` and returns when the steps fall, from the press.
std::vector<int> stepTimes(AutoRepeat& r, int heldMs) {
  std::vector<int> times{0};
  r = pressed(r);
  for (int t = r.intervalMs; t <= heldMs; t += r.intervalMs) {
    r = ticked(r);
    times.push_back(t);
  }
  r = released(r);
  return times;
}

}  // namespace

TEST(SettingsAutoRepeat, FirstRepeatWaitsLongerThenEveryTenthOfASecond) {
  AutoRepeat r;
  EXPECT_EQ(stepTimes(r, 1250), (std::vector<int>{0, 1000, 1100, 1200}));
  EXPECT_FALSE(r.running);
  EXPECT_EQ(stepTimes(r, 1000), (std::vector<int>{0, 800, 900, 1000}));
  EXPECT_EQ(stepTimes(r, 500), (std::vector<int>{0}));  // a click: one step
  EXPECT_EQ(stepTimes(r, 800), (std::vector<int>{0, 800}));
}
