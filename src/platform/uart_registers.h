// The PC serial port's UART (8250 / 16550A): register offsets from a port's
// base address and the bits of each register, shared by the serial driver
// and the hosted UART model.
#pragma once
#include <stdint.h>

namespace uart {

// Register offsets. Line control's divisor latch access bit selects the
// divisor latch at offsets 0 and 1.
enum Register : uint8_t {
  Data = 0,             // receive buffer / transmit holding (divisor latch low)
  InterruptEnable = 1,  // (divisor latch high)
  InterruptId = 2,      // read: interrupt identification
  FifoControl = 2,      // write: FIFO control
  LineControl = 3,
  ModemControl = 4,
  LineStatus = 5,
  ModemStatus = 6,
  Scratch = 7,
};
constexpr uint8_t RegisterCount = 8;

// Interrupt enable.
constexpr uint8_t EnableReceivedData = 0x01;
constexpr uint8_t EnableTransmitEmpty = 0x02;
constexpr uint8_t EnableLineStatus = 0x04;
constexpr uint8_t EnableModemStatus = 0x08;
constexpr uint8_t EnableEvery = 0x0F;

// Interrupt identification: the cause in the low nibble, FIFO state on top.
constexpr uint8_t CauseModemStatus = 0x00;
constexpr uint8_t NothingPending = 0x01;
constexpr uint8_t CauseTransmitEmpty = 0x02;
constexpr uint8_t CauseReceivedData = 0x04;
constexpr uint8_t CauseLineStatus = 0x06;
constexpr uint8_t CauseCharacterTimeout = 0x0C;  // FIFO mode only
constexpr uint8_t CauseMask = 0x0F;
constexpr uint8_t FifosEnabled = 0xC0;
// Bits an 8250, or a 16550A with its FIFOs off, never sets; an empty
// address reads 0xFF.
constexpr uint8_t NotPlainUart = 0xF8;

// FIFO control (16550A).
constexpr uint8_t FifoEnable = 0x01;
constexpr uint8_t FifoClearReceive = 0x02;
constexpr uint8_t FifoClearTransmit = 0x04;
constexpr uint8_t FifoTriggerMask = 0xC0;  // receive trigger 1, 4, 8, 14
constexpr uint8_t FifoDepth = 16;

// Line control.
constexpr uint8_t WordLengthMask = 0x03;  // data bits - 5
constexpr uint8_t TwoStopBits = 0x04;
constexpr uint8_t ParityNone = 0x00;
constexpr uint8_t ParityOdd = 0x08;
constexpr uint8_t ParityEven = 0x18;
constexpr uint8_t ParityMark = 0x28;
constexpr uint8_t ParitySpace = 0x38;
constexpr uint8_t DivisorLatchAccess = 0x80;

// Modem control.
constexpr uint8_t ModemDtr = 0x01;
constexpr uint8_t ModemRts = 0x02;
constexpr uint8_t ModemOut1 = 0x04;
constexpr uint8_t ModemOut2 = 0x08;  // gates the interrupt output onto the bus
constexpr uint8_t ModemLoopback = 0x10;
constexpr uint8_t ModemControlMask = 0x1F;

// Line status.
constexpr uint8_t DataReady = 0x01;
constexpr uint8_t OverrunError = 0x02;
constexpr uint8_t ParityError = 0x04;
constexpr uint8_t FramingError = 0x08;
constexpr uint8_t BreakSeen = 0x10;
constexpr uint8_t LineErrorBits = 0x1E;
constexpr uint8_t TransmitHoldingEmpty = 0x20;
constexpr uint8_t TransmitterEmpty = 0x40;

// Modem status: the deltas below, the lines above.
constexpr uint8_t DeltaCts = 0x01;
constexpr uint8_t DeltaDsr = 0x02;
constexpr uint8_t TrailingRing = 0x04;
constexpr uint8_t DeltaDcd = 0x08;
constexpr uint8_t Cts = 0x10;
constexpr uint8_t Dsr = 0x20;
constexpr uint8_t Ring = 0x40;
constexpr uint8_t Dcd = 0x80;

// The clock that the divisor divides, in bit/s.
constexpr uint32_t DivisorClock = 115200;

}  // namespace uart
