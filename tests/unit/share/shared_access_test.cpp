// The retry protocol against a real second process that holds the file.
#include "share/shared_access.h"

#include <gtest/gtest.h>

#include <string>

#include "share/open_mode.h"
#include "support/fake_platform.h"
#include "support/temp_tree.h"
#include "unit/share/holding_process.h"
#include "unit/share/releasing_clock.h"

using namespace testing_support;

namespace {

class SharedAccess : public ::testing::Test {
 protected:
  // Two 256-byte records, the first all n and the second all m, so one byte of a read tells which
  // record came back.
  SharedAccess() {
    tree.Write("kvnode.dat", std::string(256, 'n') + std::string(256, 'm'));
    tree.EnterDirectory("");
    AssignRecordFile(file, "KVNODE.DAT");
  }
  // Another node holds the file (or a record of it) until the clock
  // reaches `milliseconds`.
  void HoldUntil(uint64_t milliseconds, int mode, long lockOffset = -1) {
    holder = std::make_unique<HoldingProcess>(tree.Path("kvnode.dat"), mode, lockOffset, 256);
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_EQ(holder->Report(), "held");
    // The moment is counted from this call, not from the start of the test, and the release
    // happens inside a wait of the code under test.
    clock.At(milliseconds, [this] { holder->Release(); });
  }

  FakePlatform platform;
  // Declared after platform, whose clock it wraps, so it is destroyed first and hands the time
  // base back while that clock still exists.
  ReleasingClock clock{platform.Clock()};
  TempTree tree;
  RecordFile file;
  std::unique_ptr<HoldingProcess> holder;
  char record[256] = {};
};

TEST_F(SharedAccess, OnlySharingAndLockResultsAreRetryable) {
  for (uint16_t code = 0; code < 300; ++code)
    EXPECT_EQ(IsRetryable(static_cast<DosResult>(code)), code == 5 || code == 162 || code == 163) << code;
}

TEST_F(SharedAccess, ShareModesFollowTheTableFromDos3On) {
  const uint8_t expected[] = {0x20, 0x11, 0x02, 0x40, 0x41};
  for (uint8_t kind = 0; kind < 5; ++kind) {
    SetShareMode(static_cast<ShareKind>(kind));
    EXPECT_EQ(OpenMode(), expected[kind]) << +kind;
  }
  SetShareMode(static_cast<ShareKind>(9));
  EXPECT_EQ(OpenMode(), 0x41) << "another kind changes nothing";
}

TEST_F(SharedAccess, AnOpenHeldThreeSecondsSucceedsAfterSixWaits) {
  HoldUntil(3000, 0x10);
  EXPECT_EQ(SharedOpenRetry(file, 256), DosResult::Success);
  // 3000 ms over six waits is 500 ms a wait: the tries from 0 to 2500 ms are refused, and the one
  // after the sixth wait gets the file.
  EXPECT_EQ(clock.Waits(), 6);
  EXPECT_EQ(clock.ElapsedMilliseconds(), 3000u);
  EXPECT_EQ(OpenMode(), 0x02) << "the default mode is back";
  EXPECT_EQ(SharedReadRetry(file, record), DosResult::Success);
  EXPECT_EQ(record[0], 'n');
  CloseRecordFile(file);
}

TEST_F(SharedAccess, AnOpenHeldPastTenSecondsGivesUpWithResult5) {
  HoldUntil(60000, 0x10);
  EXPECT_EQ(SharedOpenRetry(file, 256), DosResult::AccessDenied);
  EXPECT_GE(clock.ElapsedMilliseconds(), 10000u);
  EXPECT_LT(clock.ElapsedMilliseconds(), 11000u);
}

TEST_F(SharedAccess, AMissingFileFailsAtOnce) {
  AssignRecordFile(file, "KVMISSING.DAT");
  EXPECT_EQ(SharedOpenRetry(file, 256), DosResult::FileNotFound);
  EXPECT_EQ(clock.Waits(), 0);
}

TEST_F(SharedAccess, ALoopAcrossMidnightTimesOutTenSecondsAfterItsStart) {
  // Two seconds before midnight, so the time of day starts again at zero within the ten seconds
  // and a plain difference of two readings would be negative.
  platform.Clock().SetTimeOfDay(23, 59, 58);
  HoldUntil(60000, 0x10);
  uint64_t start = clock.ElapsedMilliseconds();
  EXPECT_EQ(SharedOpenRetry(file, 256), DosResult::AccessDenied);
  EXPECT_EQ(clock.ElapsedMilliseconds() - start, 10000u);
}

TEST_F(SharedAccess, TheTimeOfDayIsExactToTheHundredth) {
  platform.Clock().SetTimeOfDay(23, 59, 58);
  platform.Clock().Advance(990'000);
  // 23:59:58 is 86,398 seconds; with 0.99 added that makes 8,639,899, so the function counts in
  // hundredths of a second.
  EXPECT_EQ(SecondsSinceMidnight(), 8'639'899);
}

// Whole seconds since a start, cut toward zero, across midnight; a clock
// that has not ticked since the start has not turned the day.
TEST_F(SharedAccess, TimedOutCountsWholeSecondsSinceItsStart) {
  // From 23:59:58 five seconds lead to 00:00:03, and a day of 86,400 seconds has to be added to
  // the difference to get 5 again. With 5.99 seconds the count is still 5, so a limit of 6 is not
  // reached.
  struct Case {
    int hours, minutes, seconds;
    uint64_t advanceMicroseconds;
    int16_t limit;
    bool timedOut;
  } cases[] = {
      {12, 0, 0, 0, 1, false},
      {12, 0, 0, 0, 0, true},
      {12, 0, 0, 9'990'000, 10, false},
      {12, 0, 0, 10'000'000, 10, true},
      {23, 59, 58, 5'000'000, 5, true},
      {23, 59, 58, 5'000'000, 6, false},
      {23, 59, 58, 5'990'000, 6, false},
      {23, 59, 59, 10'000, 1, false},
  };
  for (const Case& c : cases) {
    platform.Clock().SetTimeOfDay(c.hours, c.minutes, c.seconds);
    int32_t start = SecondsSinceMidnight();
    platform.Clock().Advance(c.advanceMicroseconds);
    EXPECT_EQ(TimedOut(start, c.limit), c.timedOut)
        << c.hours << ":" << c.minutes << ":" << c.seconds << " + " << c.advanceMicroseconds
        << " us, limit " << c.limit;
  }
}

TEST_F(SharedAccess, ALockedRecordIsReadOnceItsLockGoes) {
  ASSERT_EQ(SharedOpenRetry(file, 256), DosResult::Success);
  // The file is already open here. Mode 0x42 lets both processes have it, and only the lock on
  // bytes 256 to 511, record 1, makes the read wait.
  HoldUntil(3000, 0x42, 256);
  SeekRecord(file, 1);
  EXPECT_EQ(SharedReadRetry(file, record), DosResult::Success);
  EXPECT_EQ(record[0], 'm');
  EXPECT_EQ(clock.Waits(), 6);
  CloseRecordFile(file);
}

TEST_F(SharedAccess, ARecordStillLockedAtTheLastReadEndsTheRun) {
  ASSERT_EQ(SharedOpenRetry(file, 256), DosResult::Success);
  HoldUntil(60000, 0x42, 256);
  SeekRecord(file, 1);
  // The run ends inside the read.
  EXPECT_EQ(FakePlatform::RunUntilEnd([&] { static_cast<void>(SharedReadRetry(file, record)); }), 5);
  EXPECT_GE(clock.ElapsedMilliseconds(), 10000u);
  EXPECT_LT(clock.ElapsedMilliseconds(), 11000u);
}

TEST_F(SharedAccess, ALastReadThatSucceedsStillLeavesTheRetryableResult) {
  ASSERT_EQ(SharedOpenRetry(file, 256), DosResult::Success);
  // The lock goes just as the ten seconds are up. The last read then fills the record, yet the
  // result is still AccessDenied, so a caller cannot take that result as proof that the buffer is
  // unchanged.
  HoldUntil(10000, 0x42, 256);
  SeekRecord(file, 1);
  EXPECT_EQ(SharedReadRetry(file, record), DosResult::AccessDenied);
  EXPECT_EQ(record[0], 'm');
  CloseRecordFile(file);
}

TEST_F(SharedAccess, AShortRecordIsAFinalReadPastEnd) {
  ASSERT_EQ(SharedOpenRetry(file, 256), DosResult::Success);
  // Record 2 would start at byte 512, the end of the file; ReadPastEnd is not retryable, so no
  // wait is counted.
  SeekRecord(file, 2);
  EXPECT_EQ(SharedReadRetry(file, record), DosResult::ReadPastEnd);
  EXPECT_EQ(clock.Waits(), 0);
  EXPECT_TRUE(AtEndOfFile(file));
  EXPECT_EQ(RecordCount(file), 2u);
  CloseRecordFile(file);
}

TEST_F(SharedAccess, HostRecordFilesAreReadInAReadOnlyTree) {
  tree.MakeReadOnly();
  ASSERT_EQ(SharedOpenRetry(file, 256), DosResult::Success);
  EXPECT_EQ(SharedReadRetry(file, record), DosResult::Success);
  CloseRecordFile(file);
}

}  // namespace
