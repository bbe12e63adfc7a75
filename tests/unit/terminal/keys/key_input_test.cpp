/*
 * Drives the key waits, the allowed-key prompt and the logon time limit on a fake platform with a
 * virtual clock, so waits of minutes can be timed exactly. A test queues keys and sets the clock
 * or DoorInfo first, then calls the function on port 0, the local run, and checks what reached the
 * console. Calls expected to end the program go through RunToEnd, which gives the exit code, or -1
 * when the call returned.
 */
#include "terminal/keys/key_input.h"
#include "terminal/keys/time_limits.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "support/program_records.h"
#include "terminal/writer.h"
#include "unit/terminal/terminal_fixture.h"

namespace {

using terminal_testing::LocalRun;
using terminal_testing::RunToEnd;

const std::string Warning = "\r\nYou have another minute to execute a\r\ncommand or you will be logged off!\r\n";
const std::string LoggedOff = "\r\n\r\nYou are being logged off! \r\nYou have not pressed a key for 3 minutes!\r\n\r\n";
const std::string OutOfTime = "\r\nYOU HAVE RUN OUT OF LOGON TIME!\r\n";

struct AskKeyCase {
  const char* name;
  const char* allowed;
  // Enter is turned into this key before the check against the allowed ones, so it counts only
  // when `allowed` holds this key.
  char enterKey;
  std::string typed;
  char accepted;
  // Keys still queued after the accepted one: of "xqnS", x and q are skipped, n is taken and S
  // stays, which gives 1.
  int keysLeft;
};

class AskKeyTable : public LocalRun, public testing::WithParamInterface<AskKeyCase> {};

TEST_P(AskKeyTable, AcceptsOnlyTheAllowedKeysAndEchoesNothing) {
  const AskKeyCase& c = GetParam();
  for (char key : c.typed) platform.TypeKey(static_cast<uint8_t>(key), 0);
  EXPECT_EQ(AskKey(0, c.allowed, c.enterKey), c.accepted);
  EXPECT_EQ(platform.KeysWaiting(), c.keysLeft);
  EXPECT_EQ(platform.ConsoleBytes(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AskKeyTable,
    testing::Values(AskKeyCase{"EnterGivesTheEnterKey", "SN ", ' ', "\r", ' ', 0},
                    AskKeyCase{"LowerCaseIsUpperCased", "SN ", ' ', "s", 'S', 0},
                    AskKeyCase{"RefusedKeysAreSkipped", "SN ", ' ', "xqnS", 'N', 1},
                    AskKeyCase{"AllowedTextIsUpperCased", "aqs", ' ', "Q", 'Q', 0},
                    AskKeyCase{"EnterNotAllowedIsIgnored", "AQS", ' ', "\ra", 'A', 0},
                    AskKeyCase{"LineFeedIsDropped", "\n ", 'x', std::string("\n "), ' ', 0}),
    [](const testing::TestParamInfo<AskKeyCase>& info) { return info.param.name; });

TEST_F(LocalRun, AltF2EndsTheWaitAtOnceWithExitCode0) {
  platform.TypeKey(0, 105);
  platform.TypeKeys("a");
  EXPECT_EQ(RunToEnd([] { WaitForKey(0); }), 0);
  EXPECT_EQ(platform.ConsoleBytes(), "");
  // The a behind Alt+F2 is still queued: the wait ended without reading on.
  EXPECT_EQ(platform.KeysWaiting(), 1);
}

TEST_F(LocalRun, ExtendedKeysArriveAsTheirCodes) {
  platform.TypeKey(0, 59);
  // A key with character 0 returns its scan code plus 128: 59 + 128 = 187.
  EXPECT_EQ(WaitForKey(0), 187);
}

TEST_F(LocalRun, WarnsAfter120SecondsWithThreeBellsAndLogsOffAfter180) {
  EXPECT_EQ(RunToEnd([] { WaitForKey(0); }), 0);
  EXPECT_EQ(platform.ConsoleBytes(), "\a\a\a" + Warning + LoggedOff);
  // The wait counts whole seconds and the clock must pass 120, so the first bell rings at 121.
  EXPECT_EQ(TimeOfByte('\a', 0), 121000u);
  EXPECT_EQ(TimeOfByte('\a', 1), 122000u);
  EXPECT_EQ(TimeOfByte('\a', 2), 123000u);
  // 'Y' number 0 opens the warning, so number 1 belongs to the log-off text.
  EXPECT_GE(TimeOfByte('Y', 1), 181000u);  // "You are being logged off!"
  EXPECT_LT(TimeOfByte('Y', 1), 182000u);
}

TEST_F(LocalRun, TheWarningPutsTheCallersUnfinishedLineBack) {
  for (char c : std::string("Your choice")) ConsoleWrite(c);
  platform.ConsoleBytes().clear();
  ASSERT_EQ(platform.CursorColumn(), 12);
  EXPECT_EQ(RunToEnd([] { WaitForKey(0); }), 0);
  EXPECT_EQ(platform.ConsoleBytes(), "\a\a\a" + Warning + "Your choice" + LoggedOff);
}

TEST_F(LocalRun, AKeyStartsTheNextWaitAfresh) {
  platform.Clock().Advance(170 * 1000000ull);  // a key after 170 s of an earlier wait
  platform.TypeKeys("k");
  EXPECT_EQ(WaitForKey(0), 'k');
  EXPECT_EQ(RunToEnd([] { WaitForKey(0); }), 0);
  // The 121 seconds count from this wait's start at 170 s, not from the logon.
  EXPECT_EQ(TimeOfByte('\a', 0), (170 + 121) * 1000u);
}

// The warning is due at 86300 + 120 = 86420, which becomes 21 after midnight. Midnight comes after
// 100 s and the clock must pass 21, so the bell rings at 122 s, one second later than in a wait
// within one day.
TEST_F(LocalRun, AWaitPastMidnightMovesItsDeadlineBack86399Seconds) {
  platform.Clock().SetTimeOfDay(23, 58, 20);  // 86300: deadline 86480, after midnight 81
  // With the fixture's logon at 10:00 the allowed hour would be over already, and the run would
  // end before any warning.
  testing_support::Writable(DoorInfo).TimeOn = 86000;
  uint64_t start = platform.Clock().ElapsedMilliseconds();
  EXPECT_EQ(RunToEnd([] { WaitForKey(0); }), 0);
  EXPECT_EQ(TimeOfByte('\a', 0) - start, (100 + 22) * 1000u);  // the clock passed 21
  EXPECT_GE(TimeOfByte('Y', 1) - start, (100 + 82) * 1000u);   // and then 81
  EXPECT_LT(TimeOfByte('Y', 1) - start, (100 + 83) * 1000u);
}

TEST_F(LocalRun, OutOfTimeComesBeforeAKeyOfTheSamePassIsReturned) {
  testing_support::Writable(DoorInfo).ThisTime = 0;
  platform.TypeKeys("a");
  EXPECT_EQ(RunToEnd([] { WaitForKey(0); }), 0);
  EXPECT_EQ(platform.ConsoleBytes(), OutOfTime);
}

TEST_F(LocalRun, TimeRunsOutDuringTheWait) {
  testing_support::Writable(DoorInfo).ThisTime = 1;  // 60 seconds
  EXPECT_EQ(RunToEnd([] { WaitForKey(0); }), 0);
  EXPECT_EQ(platform.ConsoleBytes(), OutOfTime);
  // The run ends as soon as no second is left, before the inactivity warning is due.
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds() / 1000, 60u);
}

TEST_F(LocalRun, HangUpOfALocalRunEndsAtOnce) {
  EXPECT_EQ(RunToEnd([] { HangUp(0); }), 0);
  EXPECT_EQ(platform.ConsoleBytes(), "");
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), 0u);
}

struct MinutesCase {
  int32_t timeOn, thisTime, extraTime;
  int hours, minutes, seconds;
  uint16_t shown;
};

TEST_F(LocalRun, MinutesLeftRoundsUpAndSurvivesMidnight) {
  // A positive rest shows its whole minutes plus one: 86000 + 30 x 60 - 86300 = 1500 seconds show
  // 26. In the last case -60 + 2147483647 - 36000 leaves 2147447587 seconds, shown as 35790794
  // minutes cut to 16 bits, 8138.
  for (MinutesCase c : {MinutesCase{86000, 30, 0, 23, 58, 20, 26}, MinutesCase{86000, 30, 0, 0, 10, 0, 14},
                        MinutesCase{36000, 1, 0, 10, 0, 1, 1},     // 59 seconds left
                        MinutesCase{36000, 2, 0, 10, 1, 0, 2},     // exactly 60 left
                        MinutesCase{36000, 1, 0, 10, 1, 0, 0},     // none left
                        MinutesCase{36000, 1, 0, 11, 0, 0, 0},     // long past
                        MinutesCase{36000, 0, 90, 10, 0, 0, 2},     // extra seconds
                        // Values at the ends of the 32-bit range wrap round (the
                        // sanitizer build stops at an overflow): ThisTime x 60 wraps
                        // to -60, 60 seconds before the logon time.
                        MinutesCase{36000, 2147483647, 0, 10, 0, 0, 0},
                        MinutesCase{36000, 60, 2147483647, 10, 0, 0, 0},  // the end wraps negative
                        // After midnight the end - now - 86400 wraps to 2147482648
                        // seconds: 35791378 minutes, cut to 16 bits.
                        MinutesCase{86000, 0, INT32_MIN, 0, 10, 0, 8722},
                        MinutesCase{0, 2147483647, 2147483647, 10, 0, 0, 8138}}) {
    testing_support::FakePlatform fresh;
    DoorInfoRecord& door = testing_support::Writable(DoorInfo);
    door.TimeOn = c.timeOn;
    door.ThisTime = c.thisTime;
    door.ExtraTime = c.extraTime;
    fresh.Clock().SetTimeOfDay(c.hours, c.minutes, c.seconds);
    EXPECT_EQ(MinutesLeft(), c.shown) << c.hours << ":" << c.minutes << ":" << c.seconds;
  }
}

}  // namespace
