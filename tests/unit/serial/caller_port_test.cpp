/*
 * Runs OpenCallerPort over the fixture's virtual UARTs and checks what it leaves behind: console
 * text, the port's record and the line's speed. Port 0 is a local run, and the DTE lock in the
 * door record changes the flow control. A failed open ends the program, so those calls go through
 * RunUntilEnd.
 */
#include <string>

#include "host/door_info.h"
#include "host/switches.h"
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

TEST_F(CallerPortTest, CallerRingsAndFlowControlDependOnTheDteLock) {
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "not locked");
    ComInit();
    testing_support::Writable(DoorInfo).DteLock = locked;
    OpenCallerPort(1, 38400, 8, 1, 'N');
    const PortRecord& record = Ports[1];
    ASSERT_TRUE(record.IsOpen);
    EXPECT_EQ(record.RxSize, 4096);
    EXPECT_EQ(record.TxSize, 4096);
    EXPECT_TRUE(record.XonXoffOut && record.XonXoffIn && record.RtsIn);
    EXPECT_FALSE(record.KeepXonXoff);
    // The lock takes CTS and DTR out of flow control, while RTS and XON/XOFF stay in use either
    // way.
    EXPECT_EQ(record.CtsOut, !locked);
    EXPECT_EQ(record.DtrIn, !locked);
    ComClose(1);
  }
}

TEST_F(CallerPortTest, LockedSpeedAbove65535ProgramsItsOwnDivisor) {
  testing_support::Writable(DoorInfo).DteLock = true;
  // 115200 does not fit in 16 bits and would be cut to 49664, so the speed must stay wider all the
  // way to the divisor.
  OpenCallerPort(1, 115200, 8, 1, 'N');
  EXPECT_EQ(far[1].speed, 115200u);
}

TEST_F(CallerPortTest, FailedOpenReportsFourLinesLocallyAndEndsTheRun) {
  // With nothing attached there is no UART at port 2, which gives error 8.
  hosted::SerialPort(2).Attach(nullptr);
  auto ended = testing_support::FakePlatform::RunUntilEnd([] { OpenCallerPort(2, 2400, 8, 1, 'N'); });
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(platform.ConsoleBytes(),
            "Port failed the open - 001\r\n"
            "Port open error: 8\r\n"
            "Portnumber is 2\r\n"
            "Aborting program...\r\n");
}

TEST_F(CallerPortTest, PortNumberBeyondTheTableIsReportedWithoutTouchingAnyRecord) {
  // Port 4 is the highest that opens, so its record is the nearest to a stray index of 5.
  PortRecord before = Ports[4];
  auto ended = testing_support::FakePlatform::RunUntilEnd([] { OpenCallerPort(5, 2400, 8, 1, 'N'); });
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(platform.ConsoleBytes(),
            "Port failed the open - 001\r\n"
            "Port open error: 1\r\n"
            "Portnumber is 5\r\n"
            "Aborting program...\r\n");
  EXPECT_EQ(Ports[4].RxSize, before.RxSize);
  EXPECT_EQ(IrqSlots[1].PortCount, 0);
}

}  // namespace
}  // namespace serial_testing
