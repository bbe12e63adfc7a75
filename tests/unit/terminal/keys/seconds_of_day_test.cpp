/*
 * Checks on the fake clock that SecondsOfDay drops fractions of a second and starts again at 0 at
 * midnight.
 */
#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "terminal/keys/time_limits.h"

namespace {

TEST(SecondsOfDay, CountsTheTimeOfDayWithoutHundredths) {
  testing_support::FakePlatform platform;
  platform.Clock().SetTimeOfDay(23, 59, 59);
  platform.Clock().Advance(990000);
  EXPECT_EQ(SecondsOfDay(), 86399);
  // 10000 microseconds more turn 23:59:59.99 into midnight.
  platform.Clock().Advance(10000);
  EXPECT_EQ(SecondsOfDay(), 0);
  platform.Clock().SetTimeOfDay(13, 2, 3);
  EXPECT_EQ(SecondsOfDay(), 13 * 3600 + 2 * 60 + 3);
}

}  // namespace
