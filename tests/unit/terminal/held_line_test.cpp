// A caller who holds the line while the door writes: XOFF, CTS kept low, or
// a far end that takes nothing more. The writer goes on watching the
// clock: the call's time limit and a hold as long as the inactivity limit
// end the call with the key wait's messages and the modem hang-up, and
// the held wait dozes between looks instead of spinning.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/door_info.h"
#include "platform/hosted/pc/machine.h"
#include "terminal/keys/key_input.h"
#include "terminal/writer.h"
#include "terminal_fixture.h"
#include "unit/serial/driver_fixture.h"
#include "unit/share/releasing_clock.h"

namespace {

using terminal_testing::RunToEnd;

const std::string OutOfTime = "\r\nYOU HAVE RUN OUT OF LOGON TIME!\r\n";
const std::string LoggedOff =
    "\r\n\r\nYou are being logged off! \r\nYou have not pressed a key for 3 minutes!\r\n\r\n";
const std::string ModemHangUp = "\x01\x01\x01" "ATH\r";

// A poll that never lets the virtual clock move would run for ever: after a
// million platform calls at one moment the guard drops the carrier, which
// ends the run, and says it tripped.
class SpinGuard final : public hosted::Device {
 public:
  // Devices stay attached for the process: this one is made once.
  SpinGuard() { hosted::AttachDevice(*this); }
  void Watch(testing_support::VirtualTime* watched, serial_testing::FakeLineState* watchedLine) {
    clock = watched;
    line = watchedLine;
    callsAtOneMoment = 0;
    tripped = false;
  }
  void Advance() override {
    if (!clock) return;
    uint64_t now = clock->MonotonicMicroseconds();
    callsAtOneMoment = now == lastMoment ? callsAtOneMoment + 1 : 0;
    lastMoment = now;
    if (callsAtOneMoment < 1000000) return;
    tripped = true;
    line->lines = 0;
  }
  bool tripped = false;

 private:
  testing_support::VirtualTime* clock = nullptr;
  serial_testing::FakeLineState* line = nullptr;
  uint64_t lastMoment = 0;
  int callsAtOneMoment = 0;
};

SpinGuard& Guard() {
  static SpinGuard guard;
  return guard;
}

class HeldLine : public serial_testing::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    OpenPort(1, {.xonXoffOut = true, .ctsOut = true, .keepXonXoff = false});
    terminal_testing::StartCall(1);
    Guard().Watch(&platform.Clock(), &far[1]);
  }
  void TearDown() override {
    EXPECT_FALSE(Guard().tripped) << "the held wait polled without letting time pass";
    Guard().Watch(nullptr, nullptr);
    DriverTest::TearDown();
  }
  std::string& Sent() { return far[1].fromUart; }
  bool LineDropped() { return !far[1].controls.empty() && (far[1].controls.back() & hosted::LineDtr) == 0; }
  uint64_t Seconds() { return platform.Clock().ElapsedMilliseconds() / 1000; }

  testing_support::ReleasingClock clock{platform.Clock()};
};

struct HoldCase {
  const char* name;
  std::function<void(serial_testing::DriverTest&, serial_testing::FakeLineState&)> hold;
  int32_t minutesAllowed;
  const std::string* message;
  uint64_t endsAfterSeconds;  // the limit, before the hang-up's six seconds
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class HeldLineTable : public HeldLine, public testing::WithParamInterface<HoldCase> {
 public:
  void Hold() { GetParam().hold(*this, far[1]); }
};

void SendXoff(serial_testing::DriverTest&, serial_testing::FakeLineState& line) {
  line.toUart.push_back(Xoff);
  hosted::PlatformCall();
}
void LowerCts(serial_testing::DriverTest&, serial_testing::FakeLineState& line) {
  line.lines = hosted::LineDsr | hosted::LineDcd;
  hosted::PlatformCall();
}
void StopTaking(serial_testing::DriverTest&, serial_testing::FakeLineState& line) { line.accepting = false; }

TEST_P(HeldLineTable, EndsTheCallWithTheKeyWaitsMessageAndHangsUp) {
  const HoldCase& c = GetParam();
  testing_support::Writable(DoorInfo).ThisTime = c.minutesAllowed;
  Hold();
  EXPECT_EQ(RunToEnd([] { WriteBoth(1, "Searching Conference #1"); }), 0);
  EXPECT_EQ(Sent(), "") << "nothing passes the hold";
  const std::string& console = platform.ConsoleBytes();
  ASSERT_GE(console.size(), c.message->size());
  EXPECT_EQ(console.substr(console.size() - c.message->size()), *c.message);
  EXPECT_TRUE(LineDropped());
  // The limit, up to a second to tell a hold from a slow line, the message
  // waiting a second for the line, the hang-up's six seconds and the close.
  EXPECT_GE(Seconds(), c.endsAfterSeconds + 6);
  EXPECT_LE(Seconds(), c.endsAfterSeconds + 10);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, HeldLineTable,
    testing::Values(HoldCase{"XoffPastTheTimeLimit", SendXoff, 2, &OutOfTime, 120},
                    HoldCase{"XoffForThreeMinutes", SendXoff, 60, &LoggedOff, 180},
                    HoldCase{"LowCtsPastTheTimeLimit", LowerCts, 2, &OutOfTime, 120},
                    HoldCase{"LowCtsForThreeMinutes", LowerCts, 60, &LoggedOff, 180},
                    HoldCase{"FarEndTakingNothingPastTheTimeLimit", StopTaking, 2, &OutOfTime, 120},
                    HoldCase{"FarEndTakingNothingForThreeMinutes", StopTaking, 60, &LoggedOff, 180}),
    [](const testing::TestParamInfo<HoldCase>& info) { return info.param.name; });

TEST_F(HeldLine, AKeyWaitThatRunsOutOfTimeOnAHeldLineStillHangsUp) {
  testing_support::Writable(DoorInfo).ThisTime = 1;
  SendXoff(*this, far[1]);
  EXPECT_EQ(RunToEnd([] { WaitForKey(1); }), 0);
  EXPECT_EQ(platform.ConsoleBytes(), OutOfTime);
  EXPECT_EQ(Sent(), "");
  EXPECT_TRUE(LineDropped());
  EXPECT_LE(Seconds(), 60u + 10);
}

TEST_F(HeldLine, AKeyWaitOnAHeldLineLogsOffWhenTheWarningHasBeenHeldThreeMinutes) {
  SendXoff(*this, far[1]);
  EXPECT_EQ(RunToEnd([] { WaitForKey(1); }), 0);
  EXPECT_EQ(platform.ConsoleBytes(), LoggedOff) << "the warning's text stays behind its first bell";
  EXPECT_TRUE(LineDropped());
  // The warning's second bell waits from second 121 of the key wait.
  EXPECT_GE(Seconds(), 121u + 180 + 6);
  EXPECT_LE(Seconds(), 121u + 180 + 10);
}

TEST_F(HeldLine, AnXonDuringTheHangUpLetsTheMessageAndTheModemCommandsThrough) {
  testing_support::Writable(DoorInfo).ThisTime = 2;
  SendXoff(*this, far[1]);
  clock.At(122000, [this] { far[1].toUart.push_back(Xon); });
  EXPECT_EQ(RunToEnd([] { WriteBoth(1, "Hello"); }), 0);
  EXPECT_EQ(Sent(), "H" + OutOfTime + ModemHangUp);
}

TEST_F(HeldLine, AHoldShorterThanASecondIsWaitedOutEvenPastTheTimeLimit) {
  // A caller who is never asked for a key is never timed out by output that
  // the line only paces.
  testing_support::Writable(DoorInfo).ThisTime = 0;
  SendXoff(*this, far[1]);
  clock.At(900, [this] { far[1].toUart.push_back(Xon); });
  EXPECT_EQ(RunToEnd([] { WriteBoth(1, "Hello"); }), -1);
  EXPECT_EQ(Sent(), "Hello");
  EXPECT_EQ(platform.ConsoleBytes(), "Hello");
}

TEST_F(HeldLine, TheHeldWaitDozesInStepsOfFiftyMilliseconds) {
  SendXoff(*this, far[1]);
  clock.At(5000, [this] { far[1].toUart.push_back(Xon); });
  EXPECT_EQ(RunToEnd([] { WriteBoth(1, "ab"); }), -1);
  EXPECT_EQ(Sent(), "ab");
  EXPECT_GE(clock.Waits(), 98);
  EXPECT_LE(clock.Waits(), 102);
}

TEST_F(HeldLine, ACarrierLostWhileHeldEndsTheRunAtOnce) {
  SendXoff(*this, far[1]);
  clock.At(30000, [this] { far[1].lines = hosted::LineCts | hosted::LineDsr; });
  EXPECT_EQ(RunToEnd([] { WriteBoth(1, "ab"); }), 0);
  EXPECT_EQ(platform.ConsoleBytes(), "a\r\n");
  EXPECT_EQ(platform.ConsoleTimes()[1], 30000u) << "the empty line comes as the carrier goes";
}

}  // namespace
