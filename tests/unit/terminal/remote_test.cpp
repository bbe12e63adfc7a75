// The terminal with a caller on serial port 1 of the virtual PC.
#include <gtest/gtest.h>

#include "host/door_info.h"
#include "support/screen_writes.h"
#include "terminal/keys/key_input.h"
#include "terminal/pause.h"
#include "terminal/status/status_lines.h"
#include "terminal/status/status_texts.h"
#include "terminal/writer.h"
#include "terminal_fixture.h"
#include "unit/serial/driver_fixture.h"

namespace {

using terminal_testing::RunToEnd;

// Port 1 is open and far[1] is the caller's end of the line: Send types as the caller, and Sent()
// holds what the program transmitted.
class RemoteCaller : public serial_testing::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    OpenPort(1);
    DetectVideo();
    terminal_testing::StartCall(1);
    SetStatusTexts(" JOHN DOE ", "Title");
  }
  // CTS and DSR stay up, so the missing carrier is the only thing that can end the run.
  void DropCarrier() { far[1].lines = hosted::LineCts | hosted::LineDsr; }
  std::string& Sent() { return far[1].fromUart; }
};

TEST_F(RemoteCaller, WriteBothSendsEveryCharacterAndShowsItLocally) {
  WriteBoth(1, "Hello\r\n");
  hosted::PlatformCall();
  EXPECT_EQ(Sent(), "Hello\r\n");
  EXPECT_EQ(platform.ConsoleBytes(), "Hello\r\n");
}

TEST_F(RemoteCaller, WriteRemoteSendsWithoutShowing) {
  WriteRemote(1, "\aATZ\r");
  hosted::PlatformCall();
  EXPECT_EQ(Sent(), "\aATZ\r");
  EXPECT_EQ(platform.ConsoleBytes(), "");
}

TEST_F(RemoteCaller, WithTheCarrierLostNothingIsSentAndAnEmptyLineEndsTheRun) {
  DropCarrier();
  EXPECT_EQ(RunToEnd([] { WriteBoth(1, "abcde"); }), 0);
  EXPECT_EQ(Sent(), "");
  // The text itself is not shown locally either; the line end is all that reaches the console.
  EXPECT_EQ(platform.ConsoleBytes(), "\r\n");
}

TEST_F(RemoteCaller, FlushInputEmptiesBothKeyboards) {
  Send(1, "typed ahead");
  platform.TypeKeys("local");
  FlushInput(1);
  EXPECT_EQ(Take(1, 20), "");
  EXPECT_EQ(platform.KeysWaiting(), 0);
}

TEST_F(RemoteCaller, TheLocalKeyComesFirstAndLineFeedsAndNulsAreDropped) {
  // The explicit length keeps the NUL in the string, which would otherwise end there. These bytes
  // were sent before the local key was typed, yet the local key is returned first.
  Send(1, std::string("\n\0r", 3));
  platform.TypeKeys("L");
  EXPECT_EQ(WaitForKey(1), 'L');
  EXPECT_EQ(WaitForKey(1), 'r');
}

TEST_F(RemoteCaller, AWaitKeepsTheStatusRowsOnTheLocalScreen) {
  Send(1, "k");
  EXPECT_EQ(WaitForKey(1), 'k');
  // The full hour shows as 61, since the display is whole minutes left plus one.
  EXPECT_NE(platform.RowText(1).find(" JOHN DOE  has 61 minutes left "), std::string::npos);
  EXPECT_EQ(platform.AttributeAt(1, 3), 0x1E);
  EXPECT_EQ(platform.CharAt(40, 3), 205);
}

TEST_F(RemoteCaller, ALostCarrierEndsTheWait) {
  DropCarrier();
  EXPECT_EQ(RunToEnd([] { WaitForKey(1); }), 0);
  EXPECT_EQ(platform.ConsoleBytes(), "\r\n");
}

TEST_F(RemoteCaller, HangUpSendsTheModemEscapeAndAthThenDropsTheLine) {
  EXPECT_EQ(RunToEnd([] { HangUp(1); }), 0);
  // The literal is split because the A of ATH is a hex digit and would otherwise be read as part
  // of the last \x01.
  EXPECT_EQ(Sent(), "\x01\x01\x01" "ATH\r");
  EXPECT_EQ(platform.ConsoleBytes(), "");
  EXPECT_GE(platform.Clock().ElapsedMilliseconds(), 6000u);
  // back() on an empty list is undefined, so the test must stop here if no control value was
  // recorded.
  ASSERT_FALSE(far[1].controls.empty());
  EXPECT_EQ(far[1].controls.back() & (hosted::LineDtr | hosted::LineRts), 0);
}

TEST_F(RemoteCaller, TheInactivityLogOffRingsTheCallerOnlyAndHangsUp) {
  EXPECT_EQ(RunToEnd([] { WaitForKey(1); }), 0);
  const std::string warning = "\r\nYou have another minute to execute a\r\ncommand or you will be logged off!\r\n";
  const std::string loggedOff =
      "\r\n\r\nYou are being logged off! \r\nYou have not pressed a key for 3 minutes!\r\n\r\n";
  // The bells go to the caller alone, while both texts go to both sides; the hang-up sequence
  // comes last and is not shown locally.
  EXPECT_EQ(Sent(), "\a\a\a" + warning + loggedOff + "\x01\x01\x01" "ATH\r");
  EXPECT_EQ(platform.ConsoleBytes(), warning + loggedOff);
}

}  // namespace
