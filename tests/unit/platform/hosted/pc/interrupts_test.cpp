/*
 * Plays both sides of the emulated interrupt controller. A test raises or drops a line as a device
 * would, and sets vectors, the mask and the interrupt flag as a program would. A raised line is
 * taken during PlatformCall, or at once in EnableInterrupts, and ends in RecordingService, which
 * notes its slot in serviced for the test to check. The two switches endInHandler and
 * clearInHandler let a test leave out one half of a normal service.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/hosted/pc/io_ports.h"
#include "platform/hosted/pc/machine.h"
#include "platform/interrupts.h"
#include "platform/pic_registers.h"

namespace {

std::vector<int> serviced;
bool flagInHandler = true;
bool endInHandler = true;
bool clearInHandler = true;

void RecordingService(uint8_t slot) {
  serviced.push_back(slot);
  flagInHandler = hosted::InterruptFlag();
  // The device's cause is cleared, as a driver's service clears it.
  if (clearInHandler) hosted::SetInterruptLine(4, false);
  // Without this command the line stays in service, and a new edge on it has to wait.
  if (endInHandler) PortOut(pic::CommandPort, pic::EndOfInterrupt);
}

class InterruptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosted::InstallStandardDevices();
    hosted::ResetInterrupts();
    SetInterruptService(RecordingService);
    serviced.clear();
    endInHandler = true;
    clearInHandler = true;
  }
  // The controller and the service pointer live outside the fixture, so what a test leaves there
  // would reach the next one.
  void TearDown() override {
    hosted::SetInterruptLine(4, false);
    hosted::SetInterruptLine(3, false);
    hosted::ResetInterrupts();
    SetInterruptService(nullptr);
  }
  static void HookLine4ToSlot(uint8_t slot) {
    SetInterruptVector(0x0C, InterruptEntryAddress(slot));
    PortOut(pic::MaskPort, PortIn(pic::MaskPort) & ~0x10);
  }
};

TEST_F(InterruptsTest, AnEmptyPortReadsAllOnes) {
  EXPECT_EQ(PortIn(0x1234), 0xFF);
  PortOut(0x1234, 0x55);
  EXPECT_EQ(PortIn(0x1234), 0xFF);
}

TEST_F(InterruptsTest, VectorsKeepWhatIsSetAndEntriesDiffer) {
  FarPointer before = GetInterruptVector(0x0C);
  EXPECT_FALSE(IsNull(before));
  SetInterruptVector(0x0C, InterruptEntryAddress(2));
  EXPECT_EQ(GetInterruptVector(0x0C).offset, InterruptEntryAddress(2).offset);
  EXPECT_NE(InterruptEntryAddress(1).offset, InterruptEntryAddress(2).offset);
}

TEST_F(InterruptsTest, MaskRegisterReadsBackAndStartsWithSerialLinesMasked) {
  EXPECT_EQ(PortIn(pic::MaskPort) & 0x18, 0x18);
  PortOut(pic::MaskPort, 0x42);
  EXPECT_EQ(PortIn(pic::MaskPort), 0x42);
}

TEST_F(InterruptsTest, RaisedUnmaskedLineRunsTheEntryWithInterruptsDisabled) {
  HookLine4ToSlot(3);
  hosted::SetInterruptLine(4, true);
  hosted::PlatformCall();
  ASSERT_EQ(serviced, std::vector<int>{3});
  EXPECT_FALSE(flagInHandler);
  EXPECT_TRUE(hosted::InterruptFlag());
}

TEST_F(InterruptsTest, NothingIsDeliveredWhileMaskedOrDisabled) {
  SetInterruptVector(0x0C, InterruptEntryAddress(1));
  hosted::SetInterruptLine(4, true);
  hosted::PlatformCall();
  EXPECT_TRUE(serviced.empty());  // still masked
  // The flag goes off before the line is unmasked, so the request still pending from the masked
  // stage is now held by the flag alone.
  DisableInterrupts();
  PortOut(pic::MaskPort, PortIn(pic::MaskPort) & ~0x10);
  hosted::PlatformCall();
  EXPECT_TRUE(serviced.empty());
  EnableInterrupts();  // taken at once
  EXPECT_EQ(serviced.size(), 1u);
}

TEST_F(InterruptsTest, LineStaysInServiceUntilEndOfInterrupt) {
  HookLine4ToSlot(1);
  endInHandler = false;
  hosted::SetInterruptLine(4, true);
  hosted::PlatformCall();
  // The service dropped the line, so this is a fresh edge; only the missing end of interrupt holds
  // it back.
  hosted::SetInterruptLine(4, true);
  hosted::PlatformCall();
  EXPECT_EQ(serviced.size(), 1u);
  PortOut(pic::CommandPort, pic::ReadInService);  // read the in-service register next
  EXPECT_EQ(PortIn(pic::CommandPort) & 0x10, 0x10);
  // Set before the command below, so that the second service ends its own interrupt.
  endInHandler = true;
  PortOut(pic::CommandPort, pic::EndOfInterrupt);
  hosted::PlatformCall();
  EXPECT_EQ(serviced.size(), 2u);  // the raised line was taken again after the EOI
}

TEST_F(InterruptsTest, LineStillUpAfterItsServiceWaitsForANewEdge) {
  HookLine4ToSlot(1);
  clearInHandler = false;  // the device keeps a cause pending past the end of interrupt
  hosted::SetInterruptLine(4, true);
  for (int call = 0; call < 3; ++call) hosted::PlatformCall();
  EXPECT_EQ(serviced.size(), 1u);
  hosted::SetInterruptLine(4, true);  // still up: no edge
  hosted::PlatformCall();
  EXPECT_EQ(serviced.size(), 1u);
  hosted::SetInterruptLine(4, false);
  hosted::SetInterruptLine(4, true);
  hosted::PlatformCall();
  EXPECT_EQ(serviced.size(), 2u);
}

TEST_F(InterruptsTest, RequestWithdrawnBeforeItIsTakenIsNotDelivered) {
  HookLine4ToSlot(1);
  DisableInterrupts();
  hosted::SetInterruptLine(4, true);
  hosted::SetInterruptLine(4, false);
  EnableInterrupts();
  EXPECT_TRUE(serviced.empty());
  PortOut(pic::CommandPort, pic::ReadRequests);  // read the request register next
  EXPECT_EQ(PortIn(pic::CommandPort) & 0x10, 0);
}

TEST_F(InterruptsTest, LineNobodyHookedIsMaskedByTheBios) {
  PortOut(pic::MaskPort, PortIn(pic::MaskPort) & ~0x08);
  hosted::SetInterruptLine(3, true);
  hosted::PlatformCall();
  EXPECT_TRUE(serviced.empty());
  EXPECT_EQ(PortIn(pic::MaskPort) & 0x08, 0x08);
}

}  // namespace
