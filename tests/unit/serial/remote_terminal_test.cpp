// The caller's terminal over an open port: what the far end of the line
// gets from the writers, the carrier watch and the hang-up.
#include <string>

#include "terminal/writer.h"
#include "unit/serial/driver_fixture.h"

namespace serial_testing {
namespace {

// Port 1 is already open when a test body starts, so the tests go straight to the terminal calls.
class RemoteTerminalTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    OpenPort(1, {.xonXoffOut = true, .keepXonXoff = false});
  }
};

TEST_F(RemoteTerminalTest, WriteBothSendsEveryCharacterAndShowsItLocally) {
  WriteBoth(1, "Scanning...\r\n");
  hosted::PlatformCall();
  EXPECT_EQ(far[1].fromUart, "Scanning...\r\n");
  EXPECT_EQ(platform.ConsoleBytes(), "Scanning...\r\n");
  // WriteRemote is the one-sided writer: the bell is added to the far end's bytes while
  // ConsoleBytes keeps the text of WriteBoth alone.
  WriteRemote(1, "\a");
  hosted::PlatformCall();
  EXPECT_EQ(far[1].fromUart, "Scanning...\r\n\a");
  EXPECT_EQ(platform.ConsoleBytes(), "Scanning...\r\n");
}

TEST_F(RemoteTerminalTest, LostCarrierEndsTheRunWithAnEmptyLocalLine) {
  // Just CTS and DSR are up, so the carrier is gone before the first character; that is why
  // fromUart stays empty below.
  far[1].lines = hosted::LineCts | hosted::LineDsr;
  auto ended = testing_support::FakePlatform::RunUntilEnd([] { WriteBoth(1, "never"); });
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(far[1].fromUart, "");
  EXPECT_EQ(platform.ConsoleBytes(), "\r\n");
  EXPECT_EQ(EntryOn(0x0C), 0);  // the exit step closed it
  EXPECT_EQ(far[1].controls.back(), 0x00);
}

TEST_F(RemoteTerminalTest, FlushInputEmptiesTheReceiveRing) {
  Send(1, "typed ahead");
  FlushInput(1);
  char c;
  EXPECT_FALSE(ComGetChar(1, c));
}

TEST_F(RemoteTerminalTest, HangUpSendsTheEscapeAndAthThenDropsTheLine) {
  uint64_t before = platform.Clock().ElapsedMilliseconds();
  auto ended = testing_support::FakePlatform::RunUntilEnd([] { HangUp(1); });
  EXPECT_EQ(ended, 0);
  EXPECT_GE(platform.Clock().ElapsedMilliseconds() - before, 6000u);
  // The literal is split because a hex escape takes in every hex digit that follows: "\x01ATH"
  // would read as 0x1A and then TH.
  EXPECT_EQ(far[1].fromUart, "\x01\x01\x01" "ATH\r");
  EXPECT_EQ(platform.ConsoleBytes(), "");
  EXPECT_EQ(far[1].controls.back(), 0x00);
  EXPECT_EQ(Register(1, uart::ModemControl), 0);
}

}  // namespace
}  // namespace serial_testing
