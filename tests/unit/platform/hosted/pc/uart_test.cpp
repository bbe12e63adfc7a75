#include <gtest/gtest.h>

#include "platform/hosted/pc/io_ports.h"
#include "platform/hosted/pc/machine.h"
#include "platform/hosted/pc/uart.h"
#include "platform/interrupts.h"
#include "support/fake_platform.h"
#include "unit/serial/fake_line.h"

namespace {

using serial_testing::FakeLineState;

constexpr uint16_t Base = 0x2F8;  // port 2, line 3

class UartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosted::InstallStandardDevices();
    hosted::ResetInterrupts();
    serial_testing::AttachFake(2, far);
  }
  void TearDown() override {
    hosted::SerialPort(2).Attach(nullptr);
    hosted::ResetInterrupts();
  }
  static uint8_t In(int offset) { return PortIn(static_cast<uint16_t>(Base + offset)); }
  static void Out(int offset, uint8_t value) { PortOut(static_cast<uint16_t>(Base + offset), value); }
  // The 8259's request register shows the UART's interrupt output.
  static bool LineRaised() {
    PortOut(0x20, 0x0A);
    return PortIn(0x20) & 0x08;
  }

  testing_support::FakePlatform platform;
  FakeLineState far;
};

TEST_F(UartTest, NothingAttachedReadsAllOnes) {
  hosted::SerialPort(2).Attach(nullptr);
  for (int offset = 0; offset < 8; ++offset) EXPECT_EQ(In(offset), 0xFF) << offset;
}

TEST_F(UartTest, CausesComeInPriorityAndEachClearsItsOwnWay) {
  Out(1, 0x0F);  // every cause enabled; the empty transmitter raises its own
  far.toUart.push_back('x');
  far.lines = hosted::LineDsr | hosted::LineDcd;  // CTS drops
  hosted::SerialPort(2).SignalLineError(0x08, 'f');
  hosted::PlatformCall();
  EXPECT_EQ(In(2), 0x06);
  EXPECT_EQ(In(5) & 0x09, 0x09);  // framing error, data ready
  EXPECT_EQ(In(2), 0x04);
  EXPECT_EQ(In(0), 'f');
  EXPECT_EQ(In(2), 0x04);  // the next character followed
  EXPECT_EQ(In(0), 'x');
  EXPECT_EQ(In(2), 0x02);
  EXPECT_EQ(In(2), 0x00);  // reading the identification ended the transmit cause
  EXPECT_EQ(In(6) & 0x1F, 0x01);  // CTS low, its delta set
  EXPECT_EQ(In(6) & 0x0F, 0x00);  // the read cleared the delta
  EXPECT_EQ(In(2), 0x01);
}

TEST_F(UartTest, IdentificationShowsTheFifosOnlyWhileTheyAreOn) {
  Out(1, 0x0F);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(In(2) & 0xF8, 0);
    far.toUart.push_back('a');
    hosted::PlatformCall();
  }
  far.toUart.clear();
  Out(2, 0x01);  // the switch empties the receiver
  EXPECT_EQ(In(2), 0xC1);
  Out(1, 0x00);
  Out(1, 0x0F);
  EXPECT_EQ(In(2), 0xC2);
  Out(2, 0x00);
  EXPECT_EQ(In(2), 0x01);
  Out(2, 0xC7);
  hosted::SerialPort(2).Attach(std::make_unique<serial_testing::FakeLine>(far));  // power-on: FIFOs off
  EXPECT_EQ(In(2), 0x01);
}

TEST_F(UartTest, ReceiveFifoHoldsSixteenAndAnnouncesAtItsTriggerOrWhenQuiet) {
  Out(1, 0x01);
  Out(2, 0x41);  // FIFOs on, receive trigger at 4
  far.toUart.assign({'a', 'b', 'c'});
  EXPECT_EQ(In(2), 0xC1);  // three came in just now: below the trigger
  EXPECT_EQ(In(2), 0xCC);  // nothing more came: character time-out
  far.toUart.push_back('d');
  EXPECT_EQ(In(2), 0xC4);
  std::string more = "efghijklmnopqrstuvwx";
  far.toUart.insert(far.toUart.end(), more.begin(), more.end());
  hosted::PlatformCall();
  EXPECT_EQ(far.toUart.size(), 8u);  // sixteen wait in the FIFO, the rest on the line
  std::string taken;
  while (In(5) & 0x01) taken += static_cast<char>(In(0));
  EXPECT_EQ(taken, "abcdefghijklmnopqrstuvwx");
  Out(2, 0x00);
  far.toUart.assign({'y', 'z'});
  hosted::PlatformCall();
  EXPECT_EQ(far.toUart.size(), 1u);  // without FIFOs one at a time
  EXPECT_EQ(In(2), 0x04);
}

TEST_F(UartTest, TransmitFifoTakesSixteenWhileTheLineIsBusy) {
  Out(2, 0x01);
  far.accepting = false;
  for (char c : std::string("0123456789abcdefXY")) Out(0, static_cast<uint8_t>(c));
  EXPECT_EQ(In(5) & 0x60, 0x00);
  far.accepting = true;
  hosted::PlatformCall();
  EXPECT_EQ(far.fromUart, "0123456789abcdef");  // the two beyond sixteen were lost
  EXPECT_EQ(In(5) & 0x60, 0x60);
  Out(1, 0x02);
  EXPECT_EQ(In(2), 0xC2);
}

TEST_F(UartTest, FifoControlEmptiesEachFifoAndSwitchingEmptiesBoth) {
  Out(2, 0x01);
  far.accepting = false;
  Out(0, 'T');
  far.toUart.assign({'r', 's'});
  hosted::PlatformCall();
  Out(2, 0x03);  // clear the receiver only
  EXPECT_EQ(In(5) & 0x61, 0x00);
  far.toUart.assign({'u'});
  Out(2, 0x05);  // clear the transmitter only
  EXPECT_EQ(In(5) & 0x61, 0x61);
  Out(0, 'V');
  Out(2, 0x00);  // FIFOs off: both emptied
  EXPECT_EQ(In(5) & 0x61, 0x60);
  far.accepting = true;
  hosted::PlatformCall();
  EXPECT_EQ(far.fromUart, "");
}

TEST_F(UartTest, TransmitCauseReturnsWhenTheRegisterEmptiesOrIsEnabled) {
  Out(1, 0x02);
  EXPECT_EQ(In(2), 0x02);
  EXPECT_EQ(In(2), 0x01);
  far.accepting = false;
  Out(0, 'a');
  EXPECT_EQ(In(5) & 0x60, 0x00);  // holding register full
  EXPECT_EQ(In(2), 0x01);
  far.accepting = true;
  hosted::PlatformCall();
  EXPECT_EQ(far.fromUart, "a");
  EXPECT_EQ(In(5) & 0x60, 0x60);
  EXPECT_EQ(In(2), 0x02);
  Out(1, 0x00);
  Out(1, 0x02);
  EXPECT_EQ(In(2), 0x02);
}

TEST_F(UartTest, ModemStatusDeltasFollowTheLines) {
  EXPECT_EQ(In(6), hosted::LinesUp);
  far.lines = hosted::LinesUp | hosted::LineRing;
  hosted::PlatformCall();
  EXPECT_EQ(In(6), hosted::LinesUp | hosted::LineRing);  // no delta on the leading edge of ring
  far.lines = hosted::LineCts;
  hosted::PlatformCall();
  EXPECT_EQ(In(6), hosted::LineCts | 0x08 | 0x04 | 0x02);  // DCD, trailing ring, DSR
  EXPECT_EQ(In(6), hosted::LineCts);
}

TEST_F(UartTest, InterruptOutputNeedsOut2) {
  Out(1, 0x01);
  far.toUart.push_back('a');
  hosted::PlatformCall();
  EXPECT_FALSE(LineRaised());
  Out(4, 0x08);
  EXPECT_TRUE(LineRaised());
  In(0);
  EXPECT_FALSE(LineRaised());
}

TEST_F(UartTest, DivisorLatchSharesTheFirstTwoAddresses) {
  Out(1, 0x05);
  Out(3, 0x83);
  Out(0, 0x30);
  Out(1, 0x00);
  EXPECT_EQ(In(0), 0x30);
  EXPECT_EQ(In(1), 0x00);
  Out(3, 0x03);
  EXPECT_EQ(In(1), 0x05);
  EXPECT_EQ(far.speed, 2400u);
  EXPECT_EQ(far.lineControl, 0x03);
  EXPECT_TRUE(far.fromUart.empty());
}

TEST_F(UartTest, LoopbackTurnsOutputsIntoInputs) {
  Out(4, 0x10 | 0x02 | 0x08);  // loopback, RTS, OUT2
  EXPECT_EQ(In(6) & 0xF0, hosted::LineCts | hosted::LineDcd);
  Out(0, 'L');
  EXPECT_EQ(In(5) & 0x01, 0x01);
  EXPECT_EQ(In(0), 'L');
  EXPECT_TRUE(far.fromUart.empty());
  EXPECT_TRUE(far.controls.empty());  // the line never saw the loopback outputs
}

TEST_F(UartTest, ScratchRegisterKeepsItsValueUntilPowerOn) {
  Out(7, 0x5A);
  EXPECT_EQ(In(7), 0x5A);
  hosted::SerialPort(2).Attach(std::make_unique<serial_testing::FakeLine>(far));
  EXPECT_EQ(In(7), 0x00);
}

}  // namespace
