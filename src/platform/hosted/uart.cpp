/*
 * Emulates four PC serial ports, turning register reads and writes into bytes and control signals
 * on an attached LineSide. Work enters through In and Out when the program touches a port, and
 * through Advance, which retries a refused byte, fetches input and samples the modem lines. With a
 * line attached, each of these finishes in UpdateInterruptLine, so the interrupt output follows
 * the registers. One byte is held each way, marked by dataReady and transmitFull.
 */
#include "platform/hosted/uart.h"

#include "platform/hosted/idle.h"
#include "platform/hosted/process_state.h"

namespace hosted {
namespace {

constexpr uint8_t DivisorLatchAccess = 0x80;
constexpr uint8_t ModemOut2 = 0x08;
constexpr uint8_t ModemLoopback = 0x10;
constexpr uint8_t LineErrorBits = 0x1E;  // overrun, parity, framing, break
constexpr uint8_t NothingPending = 0x01;
constexpr uint32_t DivisorClock = 115200;

}  // namespace

void Uart::PowerOn() {
  receiveBuffer = 0;
  dataReady = false;
  transmitHolding = 0;
  transmitFull = false;
  transmitEmptyPending = false;
  interruptEnable = 0;
  lineControl = 0;
  modemControl = 0;
  controlWritten = false;
  lineErrors = 0;
  // Starting from the line's present state keeps the first sample from reporting deltas for
  // signals that were already on.
  modemLines = line ? line->ModemLines() : 0;
  modemDeltas = 0;
  divisorLow = 0;
  divisorHigh = 0;
  scratch = 0;
  UpdateInterruptLine();
}

void Uart::Attach(std::unique_ptr<LineSide> newLine) {
  line = std::move(newLine);
  // Set for nullptr too, so that Line() does not later open a line on a port that was left empty
  // on purpose.
  lineChosen = true;
  PowerOn();
}

LineSide* Uart::Line() {
  // The outside end is connected when the program first touches the port,
  // so a listening line waits for its caller only if the port is used.
  if (!lineChosen) Attach(OpenLine(LineSetting(number)));
  return line.get();
}

void Uart::Settle() {
  if (line) line->Flush(LineSide::FlushMode::Now);
}

void Uart::Finish() {
  if (line) line->Flush(LineSide::FlushMode::Finish);
}

void Uart::SignalLineError(uint8_t errors, uint8_t character) {
  lineErrors |= errors;
  receiveBuffer = character;
  dataReady = true;
  UpdateInterruptLine();
}

// poll ignores a negative descriptor, so a port without a line adds no wake source.
pollfd Uart::WakeEvent() const { return line ? line->WakeEvent(POLLIN) : pollfd{-1, 0, 0}; }

// The order of the tests is the priority. With interruptEnable 0x03, a byte waiting and a
// transmit-empty event pending, the result is 0x04; 0x02 shows once no byte waits.
uint8_t Uart::InterruptCause() const {
  if ((interruptEnable & 0x04) && lineErrors) return 0x06;
  if ((interruptEnable & 0x01) && dataReady) return 0x04;
  if ((interruptEnable & 0x02) && transmitEmptyPending) return 0x02;
  if ((interruptEnable & 0x08) && modemDeltas) return 0x00;
  return NothingPending;
}

void Uart::UpdateInterruptLine() {
  // OUT2 and loopback hold back the output alone; register 2 still shows the cause to a program
  // that polls.
  bool raised = InterruptCause() != NothingPending && (modemControl & ModemOut2) &&
                !(modemControl & ModemLoopback);
  SetInterruptLine(irqLine, raised, static_cast<uint8_t>(number));
}

uint8_t Uart::In(uint16_t port) {
  if (!Line()) return 0xFF;
  bool latch = lineControl & DivisorLatchAccess;
  uint8_t value = 0xFF;
  switch (port - base) {
    case 0:
      if (latch) {
        value = divisorLow;
      } else {
        value = receiveBuffer;
        // The order matters: the value is taken before Receive can overwrite receiveBuffer, and
        // dataReady is cleared because Receive returns at once while it is set.
        dataReady = false;
        Receive();
      }
      break;
    case 1:
      value = latch ? divisorHigh : interruptEnable;
      break;
    case 2:
      value = InterruptCause();
      // Reading the identification acknowledges this cause only when it is the one reported;
      // behind a higher cause it stays pending.
      if (value == 0x02) transmitEmptyPending = false;
      break;
    case 3:
      value = lineControl;
      break;
    case 4:
      value = modemControl;
      break;
    case 5:
      value = ReadLineStatus();
      break;
    case 6:
      value = ReadModemStatus();
      break;
    case 7:
      value = scratch;
      break;
  }
  UpdateInterruptLine();
  return value;
}

void Uart::Out(uint16_t port, uint8_t value) {
  if (!Line()) return;
  bool latch = lineControl & DivisorLatchAccess;
  switch (port - base) {
    case 0:
      if (latch) {
        divisorLow = value;
      } else {
        transmitHolding = value;
        transmitFull = true;
        // Withdrawn before the attempt, because Transmit sets it again if the byte leaves at once.
        transmitEmptyPending = false;
        Transmit();
      }
      break;
    case 1:
      if (latch) {
        divisorHigh = value;
      } else {
        // Enabling the transmit interrupt with the register empty raises it.
        if ((value & 0x02) && !(interruptEnable & 0x02) && !transmitFull) transmitEmptyPending = true;
        interruptEnable = value & 0x0F;
      }
      break;
    case 3:
      WriteLineControl(value);
      break;
    case 4:
      WriteModemControl(value);
      break;
    case 7:
      scratch = value;
      break;
  }
  UpdateInterruptLine();
}

void Uart::WriteLineControl(uint8_t value) {
  bool wasLatch = lineControl & DivisorLatchAccess;
  lineControl = value;
  // The line is configured as the latch closes, when both divisor halves are in. High 0 and low 12
  // give 115200 / 12 = 9600; a divisor of 0 passes speed 0 instead of dividing by it.
  if (wasLatch && !(value & DivisorLatchAccess)) {
    uint32_t divisor = static_cast<uint32_t>(divisorHigh) << 8 | divisorLow;
    line->Configure(divisor ? DivisorClock / divisor : 0, value);
  }
}

void Uart::WriteModemControl(uint8_t value) {
  uint8_t before = modemControl;
  modemControl = value & 0x1F;
  // In loopback the outputs are cut off from the line and looped back in.
  if (!(modemControl & ModemLoopback) && (!controlWritten || ((before ^ modemControl) & 0x03)))
    line->SetControl(modemControl & (LineDtr | LineRts));
  // Until this is set, a write outside loopback reaches the line even if DTR and RTS stay 0.
  controlWritten = true;
  SampleModemLines();
}

// Errors are reported once, then cleared. An idle port reads 0x60, and 0x61 with a byte waiting.
uint8_t Uart::ReadLineStatus() {
  uint8_t value = static_cast<uint8_t>(lineErrors | (dataReady ? 0x01 : 0x00) | (transmitFull ? 0x00 : 0x60));
  lineErrors = 0;
  return value;
}

uint8_t Uart::ReadModemStatus() {
  // Sampling first lets a change since the last Advance show in this read.
  SampleModemLines();
  uint8_t value = static_cast<uint8_t>(modemLines | modemDeltas);
  modemDeltas = 0;
  return value;
}

void Uart::Transmit() {
  if (!transmitFull) return;
  if (modemControl & ModemLoopback) {
    if (dataReady) lineErrors |= 0x02;  // overrun
    receiveBuffer = transmitHolding;
    dataReady = true;
  } else if (!line->Send(transmitHolding)) {
    // The byte stays in transmitHolding with transmitFull set, and the next Advance offers it
    // again.
    return;
  }
  transmitFull = false;
  transmitEmptyPending = true;
}

void Uart::Receive() {
  // While a byte is unread the next one is left in the line, so normal reception does not overrun.
  if (dataReady || (modemControl & ModemLoopback)) return;
  uint8_t byte;
  if (line->Receive(byte)) {
    receiveBuffer = byte;
    dataReady = true;
    // The byte is on its way to the program, which must not doze off
    // before it has taken it.
    NoteActivity();
  }
}

void Uart::SampleModemLines() {
  uint8_t now;
  if (modemControl & ModemLoopback) {
    // RTS to CTS, DTR to DSR, OUT1 to RI, OUT2 to DCD.
    now = static_cast<uint8_t>((modemControl & 0x02 ? LineCts : 0) | (modemControl & 0x01 ? LineDsr : 0) |
                               (modemControl & 0x04 ? LineRing : 0) | (modemControl & 0x08 ? LineDcd : 0));
  } else {
    now = line->ModemLines();
  }
  uint8_t changed = now ^ modemLines;
  if (changed & LineCts) modemDeltas |= 0x01;
  if (changed & LineDsr) modemDeltas |= 0x02;
  if ((modemLines & LineRing) && !(now & LineRing)) modemDeltas |= 0x04;  // trailing edge of ring
  if (changed & LineDcd) modemDeltas |= 0x08;
  modemLines = now;
}

void Uart::Advance() {
  // Tests the member, since Line() would open a line for a port the program never touched.
  if (!line) return;
  Transmit();
  Receive();
  SampleModemLines();
  line->Flush(LineSide::FlushMode::WhenDue);
  UpdateInterruptLine();
}

namespace {

Uart serialPorts[4] = {Uart(0x3F8, 4, 1), Uart(0x2F8, 3, 2), Uart(0x3E8, 4, 3), Uart(0x2E8, 3, 4)};

void FinishLines() {
  for (Uart& port : serialPorts) port.Finish();
}

}  // namespace

Uart& SerialPort(int number) { return serialPorts[number - 1]; }

void InstallSerialPorts() {
  // These must equal the constructors' bases, because In and Out subtract base to find the
  // register.
  static const uint16_t bases[4] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
  for (int i = 0; i < 4; ++i) {
    ClaimPorts(bases[i], 8, serialPorts[i]);
    AttachDevice(serialPorts[i]);
  }
  AddEndStep(FinishLines);
}

}  // namespace hosted
