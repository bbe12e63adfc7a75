// A caller who holds the line while the door writes: XOFF, CTS kept low, a
// far end that takes nothing more, or XON and XOFF pulses that let one
// character through at a time. The writer goes on watching the clock: a
// character that waits more than a quarter of a second is held, and meets
// the call's time limit; the held waits since the caller's last key, added
// up, meet the inactivity limit; both end the call with the key wait's
// messages and the modem hang-up. A line that takes a character at least
// every quarter of a second only paces the door and is never cut off. The
// held wait dozes between looks instead of spinning. The port's close
// keeps the same rules: a run's end waits for the ring as a writer does,
// and the hang-up drops what the line holds back a quarter of a second.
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
  // An XON and an XOFF every `period` milliseconds from now on: one
  // character through each time.
  void PulseEvery(uint64_t period) {
    clock.At(period, [this, period] {
      far[1].toUart.push_back(Xon);
      far[1].toUart.push_back(Xoff);
      PulseEvery(period);
    });
  }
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

// 1250 characters, five texts of 250.
void WriteLongText() {
  for (int text = 0; text < 5; ++text) WriteBoth(1, std::string(250, static_cast<char>('a' + text)).c_str());
}

struct PulseCase {
  const char* name;
  uint64_t periodMilliseconds;
  int32_t minutesAllowed;
  const std::string* message;  // null: the call goes on and the text is all sent
  uint64_t endsAfterSeconds;   // the limit, before the hang-up's six seconds
};

void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.name; }

class PulsedLine : public HeldLine, public testing::WithParamInterface<PulseCase> {};

TEST_P(PulsedLine, PacesTheDoorOrHoldsItByTheTimeEachCharacterWaits) {
  const PulseCase& c = GetParam();
  testing_support::Writable(DoorInfo).ThisTime = c.minutesAllowed;
  SendXoff(*this, far[1]);
  PulseEvery(c.periodMilliseconds);
  int code = RunToEnd(WriteLongText);
  if (!c.message) {
    EXPECT_EQ(code, -1);
    EXPECT_EQ(platform.ConsoleBytes().size(), 1250u);
    EXPECT_EQ(platform.ConsoleBytes().substr(0, Sent().size()), Sent());
    EXPECT_GE(Sent().size(), 1249u) << "the last one may wait in the ring";
    EXPECT_GE(Seconds(), 1249 * c.periodMilliseconds / 1000) << "paced all the while";
    return;
  }
  EXPECT_EQ(code, 0);
  const std::string& console = platform.ConsoleBytes();
  ASSERT_GE(console.size(), c.message->size());
  EXPECT_EQ(console.substr(console.size() - c.message->size()), *c.message);
  EXPECT_TRUE(LineDropped());
  // The call ends at its limit: the message is shown then. The line is
  // dropped after the hang-up's six seconds: what the pulses still hold
  // back is not waited out, and the modem commands at the end of it are
  // dropped with the line.
  uint64_t endedAt = platform.ConsoleTimes()[console.size() - c.message->size()] / 1000;
  EXPECT_GE(endedAt, c.endsAfterSeconds);
  EXPECT_LE(endedAt, c.endsAfterSeconds + 1);
  EXPECT_GE(Seconds(), c.endsAfterSeconds + 6);
  EXPECT_LE(Seconds(), c.endsAfterSeconds + 8);
  EXPECT_EQ(Sent().find("ATH"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Pulses, PulsedLine,
    testing::Values(
        // A character every 200 ms is a slow line's pace, past the time
        // limit and for longer than the inactivity limit.
        PulseCase{"EveryFifthOfASecondOutOfTime", 200, 0, nullptr, 0},
        PulseCase{"EveryFifthOfASecondForFourMinutes", 200, 60, nullptr, 0},
        // Every 300 ms: each character is held, and the holds add up.
        PulseCase{"EveryThirdOfASecondOutOfTime", 300, 0, &OutOfTime, 0},
        PulseCase{"EveryThirdOfASecondForThreeMinutes", 300, 60, &LoggedOff, 180},
        PulseCase{"Every900msPastTheTimeLimit", 900, 1, &OutOfTime, 60},
        PulseCase{"Every900msForThreeMinutes", 900, 60, &LoggedOff, 180}),
    [](const testing::TestParamInfo<PulseCase>& info) { return info.param.name; });

TEST_F(HeldLine, ALineThatPacesTheHangUpIsSentEverythingBeforeItDrops) {
  testing_support::Writable(DoorInfo).ThisTime = 2;
  SendXoff(*this, far[1]);
  clock.At(121000, [this] { PulseEvery(200); });
  EXPECT_EQ(RunToEnd([] { WriteBoth(1, "Hello"); }), 0);
  EXPECT_EQ(Sent(), "H" + OutOfTime + ModemHangUp);
  EXPECT_TRUE(LineDropped());
}

// The end of a run that leaves the caller online: `text`, then the close
// that keeps the line.
int EndRunAfter(const std::string& text) {
  return RunToEnd([&text] {
    WriteBoth(1, text.c_str());
    CloseKeepingLine(1);
  });
}

TEST_F(HeldLine, TheEndOfRunCloseSendsWhatALinePacesAndKeepsTheLine) {
  SendXoff(*this, far[1]);
  PulseEvery(200);
  EXPECT_EQ(EndRunAfter(std::string(250, 'a')), -1);
  EXPECT_EQ(Sent(), std::string(250, 'a')) << "the last character too";
  EXPECT_FALSE(LineDropped());
}

TEST_F(HeldLine, TheEndOfRunCloseWaitsOnPulsesNoLongerThanTheWriterWould) {
  SendXoff(*this, far[1]);
  PulseEvery(900);
  EXPECT_EQ(EndRunAfter(std::string(20, 'a')), -1);
  EXPECT_EQ(Sent(), std::string(20, 'a'));
  EXPECT_LE(Seconds(), 20u);
  EXPECT_FALSE(LineDropped());
}

TEST_F(HeldLine, TheEndOfRunCloseLeavesAPortThatIsNotOpenAlone) {
  // Port 2 was never opened, and no port 5 exists (a door file may name
  // one): a run that ends before its port is opened ends as it would.
  far[2].lines = 0;
  EXPECT_EQ(RunToEnd([] {
              CloseKeepingLine(2);
              CloseKeepingLine(5);
            }),
            -1);
  EXPECT_EQ(platform.ConsoleBytes(), "");
}

struct EndHoldCase {
  const char* name;
  int32_t minutesAllowed;
  const std::string* message;
  uint64_t endsAfterSeconds;  // the limit, before the hang-up's six seconds
};

void PrintTo(const EndHoldCase& c, std::ostream* os) { *os << c.name; }

class HeldAtTheEnd : public HeldLine, public testing::WithParamInterface<EndHoldCase> {};

// The run's last character held: the close meets the writer's limits.
TEST_P(HeldAtTheEnd, TheEndOfRunCloseMeetsTheLimitsOfAHeldLine) {
  const EndHoldCase& c = GetParam();
  testing_support::Writable(DoorInfo).ThisTime = c.minutesAllowed;
  SendXoff(*this, far[1]);
  EXPECT_EQ(EndRunAfter("a"), 0);
  const std::string& console = platform.ConsoleBytes();
  ASSERT_GE(console.size(), c.message->size());
  EXPECT_EQ(console.substr(console.size() - c.message->size()), *c.message);
  EXPECT_TRUE(LineDropped());
  EXPECT_GE(Seconds(), c.endsAfterSeconds + 6);
  EXPECT_LE(Seconds(), c.endsAfterSeconds + 8);
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldAtTheEnd,
                         testing::Values(EndHoldCase{"PastTheTimeLimit", 1, &OutOfTime, 60},
                                         EndHoldCase{"ForThreeMinutes", 60, &LoggedOff, 180}),
                         [](const testing::TestParamInfo<EndHoldCase>& info) { return info.param.name; });

// Two holds of 100 seconds, each on a character of its own, with or
// without a key from the caller between them.
int TwoHolds(HeldLine& test, serial_testing::FakeLineState& line, testing_support::ReleasingClock& clock,
             bool keyBetween) {
  auto holdFor100Seconds = [&] {
    SendXoff(test, line);
    clock.At(100000, [&line] { line.toUart.push_back(Xon); });
  };
  return RunToEnd([&] {
    holdFor100Seconds();
    WriteBoth(1, "ab");
    if (keyBetween) {
      line.toUart.push_back('k');
      WaitForKey(1);
    }
    holdFor100Seconds();
    WriteBoth(1, "cd");
  });
}

TEST_F(HeldLine, HeldWaitsAddUpAcrossCharacters) {
  EXPECT_EQ(TwoHolds(*this, far[1], clock, false), 0);
  const std::string& console = platform.ConsoleBytes();
  EXPECT_EQ(console.substr(console.size() - LoggedOff.size()), LoggedOff);
  EXPECT_EQ(Sent().substr(0, 2), "ab");
  EXPECT_GE(Seconds(), 180u + 6);
  EXPECT_LE(Seconds(), 180u + 10);
}

TEST_F(HeldLine, TheCallersKeyStartsTheHeldTimeAfresh) {
  EXPECT_EQ(TwoHolds(*this, far[1], clock, true), -1);
  EXPECT_EQ(Sent(), "abcd");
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
