/*
 * Models the PC's serial ports register by register between the program and an outside line. The
 * program's accesses arrive through In and Out, while Advance, run at platform calls, moves
 * characters between the two queues and the line. Both paths finish with UpdateInterruptLine,
 * which works out the request from the current state, so a change to a queue, a pending flag or an
 * enable bit must be followed by it. The line is opened at the first port access; until then
 * Advance, Settle and Finish do nothing.
 */
#include "platform/hosted/pc/uart.h"

#include "platform/hosted/dos/process_state.h"
#include "platform/hosted/pc/idle.h"
#include "platform/uart_registers.h"

namespace hosted {
namespace {

constexpr uint8_t ReceiveTriggers[4] = {1, 4, 8, 14};

}  // namespace

void Uart::PowerOn() {
  received.clear();
  receiveBuffer = 0;
  receiverQuiet = false;
  transmitting.clear();
  transmitEmptyPending = false;
  fifos = false;
  receiveTrigger = 1;
  interruptEnable = 0;
  lineControl = 0;
  modemControl = 0;
  controlWritten = false;
  lineErrors = 0;
  // The levels found now become the baseline, with no deltas, so a line that is already up does
  // not count as a change.
  modemLines = line ? line->ModemLines() : 0;
  modemDeltas = 0;
  divisorLow = 0;
  divisorHigh = 0;
  scratch = 0;
  UpdateInterruptLine();
}

void Uart::Attach(std::unique_ptr<LineSide> newLine) {
  line = std::move(newLine);
  // Set even when newLine is null, so Line() does not try to open one again and the port goes on
  // reading 0xFF.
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
  // Errors are kept for the port as a whole, not with the character, until the line status is
  // read. Storing into a full queue adds an overrun to them.
  lineErrors |= errors;
  StoreReceived(character);
  UpdateInterruptLine();
}

pollfd Uart::WakeEvent() const { return line ? line->WakeEvent(POLLIN) : pollfd{-1, 0, 0}; }

// The limit for both the receive and the transmit queue.
size_t Uart::FifoRoom() const { return fifos ? uart::FifoDepth : 1; }

// Without FIFOs a character received over an unread one takes its place;
// with them it is lost. Either way the overrun is flagged.
void Uart::StoreReceived(uint8_t character) {
  if (received.size() < FifoRoom()) {
    received.push_back(character);
  } else {
    lineErrors |= uart::OverrunError;
    // The room is at least 1, so a queue without space has a last element to replace.
    if (!fifos) received.back() = character;
  }
}

// With FIFOs the received-data cause waits for the trigger level; fewer
// characters are announced once the receiver has gone quiet.
uint8_t Uart::ReceivedDataCause() const {
  if (received.empty()) return uart::NothingPending;
  if (!fifos || received.size() >= receiveTrigger) return uart::CauseReceivedData;
  return receiverQuiet ? uart::CauseCharacterTimeout : uart::NothingPending;
}

// The order of the tests is the priority: a higher cause hides a lower one, which stays pending
// and shows once the higher is cleared.
uint8_t Uart::InterruptCause() const {
  if ((interruptEnable & uart::EnableLineStatus) && lineErrors) return uart::CauseLineStatus;
  uint8_t data = ReceivedDataCause();
  if ((interruptEnable & uart::EnableReceivedData) && data != uart::NothingPending) return data;
  if ((interruptEnable & uart::EnableTransmitEmpty) && transmitEmptyPending) return uart::CauseTransmitEmpty;
  if ((interruptEnable & uart::EnableModemStatus) && modemDeltas) return uart::CauseModemStatus;
  return uart::NothingPending;
}

void Uart::UpdateInterruptLine() {
  // OUT2 gates the request, as on PC serial cards: without it, causes can still be polled in the
  // identification register but do not reach the controller.
  bool raised = InterruptCause() != uart::NothingPending && (modemControl & uart::ModemOut2) &&
                !(modemControl & uart::ModemLoopback);
  SetInterruptLine(irqLine, raised, static_cast<uint8_t>(number));
}

uint8_t Uart::In(uint16_t port) {
  if (!Line()) return 0xFF;
  // While the latch bit is set, the first two registers reach the divisor bytes instead of the
  // data and the interrupt enables.
  bool latch = lineControl & uart::DivisorLatchAccess;
  uint8_t value = 0xFF;
  switch (port - base) {
    case uart::Data:
      value = latch ? divisorLow : ReadReceiveBuffer();
      break;
    case uart::InterruptEnable:
      value = latch ? divisorHigh : interruptEnable;
      break;
    case uart::InterruptId:
      value = InterruptCause();
      // Reading clears the transmit cause only if it is the one reported; hidden behind received
      // data, it stays pending. The FIFO bits are added afterwards because they would spoil this
      // comparison.
      if (value == uart::CauseTransmitEmpty) transmitEmptyPending = false;
      if (fifos) value |= uart::FifosEnabled;
      break;
    case uart::LineControl:
      value = lineControl;
      break;
    case uart::ModemControl:
      value = modemControl;
      break;
    case uart::LineStatus:
      value = ReadLineStatus();
      break;
    case uart::ModemStatus:
      value = ReadModemStatus();
      break;
    case uart::Scratch:
      value = scratch;
      break;
  }
  // Reads change state too: they take characters and clear errors, deltas or the transmit cause.
  UpdateInterruptLine();
  return value;
}

void Uart::Out(uint16_t port, uint8_t value) {
  if (!Line()) return;
  bool latch = lineControl & uart::DivisorLatchAccess;
  switch (port - base) {
    case uart::Data:
      if (latch)
        divisorLow = value;
      else
        WriteTransmitHolding(value);
      break;
    case uart::InterruptEnable:
      if (latch) {
        divisorHigh = value;
      } else {
        // Enabling the transmit interrupt with the register empty raises it.
        if ((value & uart::EnableTransmitEmpty) && !(interruptEnable & uart::EnableTransmitEmpty) &&
            transmitting.empty())
          transmitEmptyPending = true;
        interruptEnable = value & uart::EnableEvery;
      }
      break;
    case uart::FifoControl:
      WriteFifoControl(value);
      break;
    case uart::LineControl:
      WriteLineControl(value);
      break;
    case uart::ModemControl:
      WriteModemControl(value);
      break;
    case uart::Scratch:
      scratch = value;
      break;
  }
  UpdateInterruptLine();
}

uint8_t Uart::ReadReceiveBuffer() {
  if (!received.empty()) {
    receiveBuffer = received.front();
    received.pop_front();
  }
  receiverQuiet = false;
  // Refills the place just freed, so without FIFOs the next character need not wait for Advance.
  // If nothing had been queued, the last character read is returned again.
  Receive();
  return receiveBuffer;
}

// Without FIFOs a character written over one still waiting takes its place;
// with them it is lost once sixteen wait.
void Uart::WriteTransmitHolding(uint8_t value) {
  if (transmitting.size() < FifoRoom())
    transmitting.push_back(value);
  else if (!fifos)
    transmitting.back() = value;
  // Cleared before Transmit, which sets it again if the line takes everything at once.
  transmitEmptyPending = false;
  Transmit();
}

// Switching the FIFOs on or off empties both; the other bits count only
// while the enable bit is written with them.
void Uart::WriteFifoControl(uint8_t value) {
  bool enable = value & uart::FifoEnable;
  bool clearReceive = enable != fifos || (enable && (value & uart::FifoClearReceive));
  bool clearTransmit = enable != fifos || (enable && (value & uart::FifoClearTransmit));
  fifos = enable;
  if (clearReceive) {
    received.clear();
    receiverQuiet = false;
  }
  if (clearTransmit && !transmitting.empty()) {
    transmitting.clear();
    transmitEmptyPending = true;
  }
  // The top two bits choose the level: 0x81 gives index 2, so 8 characters.
  if (enable) receiveTrigger = ReceiveTriggers[(value & uart::FifoTriggerMask) >> 6];
}

void Uart::WriteLineControl(uint8_t value) {
  bool wasLatch = lineControl & uart::DivisorLatchAccess;
  lineControl = value;
  // The line is told only when the latch bit goes from set to clear, after both divisor bytes can
  // be written. High byte 0x01 and low byte 0x80 make 384; a divisor of 0 gives rate 0 instead of
  // a division by zero.
  if (wasLatch && !(value & uart::DivisorLatchAccess)) {
    uint32_t divisor = static_cast<uint32_t>(divisorHigh) << 8 | divisorLow;
    line->Configure(divisor ? uart::DivisorClock / divisor : 0, value);
  }
}

void Uart::WriteModemControl(uint8_t value) {
  uint8_t before = modemControl;
  modemControl = value & uart::ModemControlMask;
  // In loopback the outputs are cut off from the line and looped back in.
  uint8_t outputs = uart::ModemDtr | uart::ModemRts;
  // The first write after power-on reaches the line even if it changes nothing, since the line has
  // not yet been told the outputs. Later writes do so only when DTR or RTS changes.
  if (!(modemControl & uart::ModemLoopback) && (!controlWritten || ((before ^ modemControl) & outputs)))
    line->SetControl(modemControl & (LineDtr | LineRts));
  controlWritten = true;
  SampleModemLines();
}

uint8_t Uart::ReadLineStatus() {
  uint8_t value = lineErrors;
  if (!received.empty()) value |= uart::DataReady;
  // One queue stands for both the holding and the shift register, so the two empty bits rise
  // together.
  if (transmitting.empty()) value |= uart::TransmitHoldingEmpty | uart::TransmitterEmpty;
  lineErrors = 0;
  return value;
}

uint8_t Uart::ReadModemStatus() {
  // Sampled first, so a change since the last Advance is reported by this read and then cleared.
  SampleModemLines();
  uint8_t value = static_cast<uint8_t>(modemLines | modemDeltas);
  modemDeltas = 0;
  return value;
}

void Uart::Transmit() {
  // Leaves before the flag at the end, so only a queue that has just drained raises the transmit
  // cause, not each idle Advance. A character the line refuses stays in front and is tried again
  // on the next pass.
  if (transmitting.empty()) return;
  while (!transmitting.empty()) {
    uint8_t character = transmitting.front();
    if (modemControl & uart::ModemLoopback)
      StoreReceived(character);
    else if (!line->Send(character))
      return;
    transmitting.pop_front();
  }
  transmitEmptyPending = true;
}

void Uart::Receive() {
  if (modemControl & uart::ModemLoopback) return;
  uint8_t byte;
  // Room is tested before the line is asked, so no byte is taken that cannot be stored.
  while (received.size() < FifoRoom() && line->Receive(byte)) {
    received.push_back(byte);
    // The byte is on its way to the program, which must not doze off
    // before it has taken it.
    NoteActivity();
  }
}

void Uart::SampleModemLines() {
  uint8_t now;
  if (modemControl & uart::ModemLoopback) {
    // RTS to CTS, DTR to DSR, OUT1 to RI, OUT2 to DCD.
    now = static_cast<uint8_t>((modemControl & uart::ModemRts ? LineCts : 0) |
                               (modemControl & uart::ModemDtr ? LineDsr : 0) |
                               (modemControl & uart::ModemOut1 ? LineRing : 0) |
                               (modemControl & uart::ModemOut2 ? LineDcd : 0));
  } else {
    now = line->ModemLines();
  }
  uint8_t changed = now ^ modemLines;
  if (changed & LineCts) modemDeltas |= uart::DeltaCts;
  if (changed & LineDsr) modemDeltas |= uart::DeltaDsr;
  // Ring counts only when it ends; the other three lines count in both directions. Deltas add up
  // until the modem status is read.
  if ((modemLines & LineRing) && !(now & LineRing)) modemDeltas |= uart::TrailingRing;
  if (changed & LineDcd) modemDeltas |= uart::DeltaDcd;
  modemLines = now;
}

void Uart::Advance() {
  if (!line) return;
  Transmit();
  size_t waiting = received.size();
  Receive();
  // Quiet means characters wait and this pass brought none. With a trigger level of 8 and 3
  // characters waiting, the next pass without an arrival makes them a character timeout.
  receiverQuiet = !received.empty() && received.size() == waiting;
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

// The number must be 1 to 4; it is not checked.
Uart& SerialPort(int number) { return serialPorts[number - 1]; }

void InstallSerialPorts() {
  // Must match the order and bases of serialPorts, because In and Out subtract the port's own base
  // to find the register.
  static const uint16_t bases[4] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
  for (int i = 0; i < 4; ++i) {
    ClaimPorts(bases[i], uart::RegisterCount, serialPorts[i]);
    AttachDevice(serialPorts[i]);
  }
  AddEndStep(FinishLines);
}

}  // namespace hosted
