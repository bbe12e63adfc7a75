// Opening the caller's port with the door's settings, as the line sees it.
#include <string>

#include "platform/hosted/linux/line_side.h"

#include "host/door_info.h"
#include "host/switches.h"
#include "run/caller_port.h"
#include "support/program_records.h"
#include "unit/serial/driver_fixture.h"

namespace serial_testing {
namespace {

// The fake platform starts every test with an empty door record and
// command line.
class CallerPortTest : public DriverTest {};

TEST_F(CallerPortTest, LocalRunOpensNothingAndSaysSoOnlyWithDebug) {
  OpenCallerPort(0, 2400, 8, 1, 'N');
  EXPECT_EQ(platform.ConsoleBytes(), "");
  SetCommandLine(" /debug");
  OpenCallerPort(0, 2400, 8, 1, 'N');
  EXPECT_EQ(platform.ConsoleBytes(), "Port not opened - a local connection is made\r\n");
  EXPECT_TRUE(far[1].controls.empty());
}

// Seen from the line: 4096-byte rings, XON/XOFF both ways and never kept,
// RTS throttling always; DTR throttling and CTS holding only when the
// modem's speed is not locked.
TEST_F(CallerPortTest, CallerRingsAndFlowControlDependOnTheDteLock) {
  const std::string xoff(1, '\x13');
  const std::string xon(1, '\x11');
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "not locked");
    ComInit();
    far[1] = FakeLineState{};
    testing_support::Writable(DoorInfo).DteLock = locked;
    OpenCallerPort(1, 38400, 8, 1, 'N');
    Send(1, std::string(3072, 'a'));
    EXPECT_EQ(far[1].fromUart, "");
    Send(1, "b");  // the 3073rd unread character of a 4096-byte ring
    EXPECT_EQ(far[1].fromUart, xoff);
    uint8_t throttled = locked ? uart::ModemDtr | uart::ModemOut2 : uart::ModemOut2;
    EXPECT_EQ(Register(1, uart::ModemControl), throttled);
    ComFlushInput(1);
    EXPECT_EQ(far[1].fromUart, xoff + xon);

    Send(1, xoff + "c" + xon + xoff);  // obeyed, not kept
    EXPECT_TRUE(ComPutChar(1, 'd'));
    EXPECT_EQ(Take(1, 5), "c");
    EXPECT_EQ(ComTxCount(1), 1);
    Send(1, xon);
    EXPECT_EQ(far[1].fromUart, xoff + xon + "d");

    far[1].lines = hosted::LineDsr | hosted::LineDcd;  // CTS drops
    hosted::PlatformCall();
    EXPECT_TRUE(ComPutChar(1, 'e'));
    hosted::PlatformCall();
    EXPECT_EQ(far[1].fromUart, xoff + xon + "d" + (locked ? "e" : ""));
    EXPECT_EQ(ComTxCount(1), locked ? 0 : 1);
    far[1].lines = hosted::LinesUp;
    hosted::PlatformCall();
    EXPECT_EQ(far[1].fromUart, xoff + xon + "de");
    ComClose(1);
  }
}

TEST_F(CallerPortTest, LockedSpeedAbove65535ProgramsItsOwnDivisor) {
  testing_support::Writable(DoorInfo).DteLock = true;
  OpenCallerPort(1, 115200, 8, 1, 'N');
  EXPECT_EQ(far[1].speed, 115200u);
}

// The four local lines of a refused open, with its code and the port.
std::string RefusedOpenReport(char code, char port) {
  return std::string("Port failed the open - 001\r\n") + "Port open error: " + code + "\r\n" +
         "Portnumber is " + port + "\r\n" + "Aborting program...\r\n";
}

TEST_F(CallerPortTest, FailedOpenReportsFourLinesLocallyAndEndsTheRun) {
  hosted::SerialPort(2).Attach(nullptr);
  auto ended = testing_support::FakePlatform::RunUntilEnd([] { OpenCallerPort(2, 2400, 8, 1, 'N'); });
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(platform.ConsoleBytes(), RefusedOpenReport('8', '2'));
}

// (A record beyond the table's end would be written out of bounds; the
// sanitizer build reports that.)
TEST_F(CallerPortTest, PortNumberBeyondTheTableIsReportedWithoutTouchingAnyPort) {
  auto ended = testing_support::FakePlatform::RunUntilEnd([] { OpenCallerPort(5, 2400, 8, 1, 'N'); });
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(platform.ConsoleBytes(), RefusedOpenReport('1', '5'));
  for (int port = 1; port <= 4; ++port) EXPECT_TRUE(far[port].controls.empty()) << port;
}

}  // namespace
}  // namespace serial_testing
