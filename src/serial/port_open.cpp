// Bringing a port into service and taking it out again.
#include "serial/port_open.h"

#include "platform/interrupts.h"
#include "platform/pic_registers.h"
#include "platform/timing.h"
#include "serial/port_records.h"
#include "serial/ring_storage.h"
#include "serial/service.h"
#include "support/exit_chain.h"

namespace {

struct PortTableEntry {
  uint16_t BaseAddress;
  uint8_t IrqLine;
  uint8_t VectorNo;
};

// Indexed by port number, entry 0 unused. Ports 1 and 3 share IRQ 4, ports 2 and 4 share IRQ 3,
// which is why JoinSlot lets several ports use one slot. The vector is the IRQ line plus 8: 4 + 8
// = 0x0C.
constexpr PortTableEntry PortTable[PortCountMax + 1] = {
    {0, 0, 0}, {0x3F8, 4, 0x0C}, {0x2F8, 3, 0x0B}, {0x3E8, 4, 0x0C}, {0x2E8, 3, 0x0B},
};

// On PC hardware OUT2 gates the UART's interrupt output, so without it no interrupt would reach
// the controller.
constexpr uint8_t ModemLinesUp = uart::ModemDtr | uart::ModemRts | uart::ModemOut2;
constexpr int32_t SpeedLow = 50;
// A ring keeps one slot unused, so 2 is the smallest size that holds a character.
constexpr uint16_t RingSizeLow = 2;
constexpr uint16_t RingSizeHigh = 32767;

ExitStep comExitStep;

// The opener's choices, into the port's record.
void ApplySettings(PortRecord& record, const PortSettings& settings) {
  record.XonXoffOut = settings.xonXoffOut;
  record.CtsOut = settings.ctsOut;
  record.DsrOut = settings.dsrOut;
  record.DcdOut = settings.dcdOut;
  record.XonXoffIn = settings.xonXoffIn;
  record.RtsIn = settings.rtsIn;
  record.DtrIn = settings.dtrIn;
  record.KeepXonXoff = settings.keepXonXoff;
  record.RxSize = settings.rxSize;
  record.TxSize = settings.txSize;
  record.RxBuffer = settings.rxStorage;
  record.TxBuffer = settings.txStorage;
}

// Clears the whole record first, then fills in the port's fixed addresses and the default
// settings. The interrupt slot cleared here merely has the same number as the port; JoinSlot may
// give it to another.
void SetDefaults(CommPort port) {
  PortRecord& record = Ports[port];
  record = PortRecord{};
  record.IrqLine = PortTable[port].IrqLine;
  record.VectorNo = PortTable[port].VectorNo;
  record.BaseAddress = PortTable[port].BaseAddress;
  ApplySettings(record, PortSettings{});
  record.TxAllowed = true;
  record.RxEnabled = true;
  record.TxIdle = true;
  record.RxOwned = true;
  record.TxOwned = true;
  IrqSlots[port] = IrqRecord{};
  IrqSlots[port].NextStart = 1;
}

// Line control parity bits, or 0xFF for a parity the UART has not.
uint8_t ParityBits(char parity) {
  switch (parity) {
    case 'N': return uart::ParityNone;
    case 'O': return uart::ParityOdd;
    case 'E': return uart::ParityEven;
    case '1': return uart::ParityMark;
    case '0': return uart::ParitySpace;
    default: return 0xFF;
  }
}

bool RingSizeValid(uint16_t size) { return size >= RingSizeLow && size <= RingSizeHigh; }

// Both rings must fit at the same time; nothing is kept yet.
PortOpenResult CheckRingRoom(PortRecord& record) {
  record.RxOwned = false;
  record.TxOwned = false;
  PortOpenResult code = PortOpenResult::Opened;
  if (IsNull(record.RxBuffer)) {
    if (LargestRingRoom() < record.RxSize) {
      code = PortOpenResult::NoRoomForRings;
    } else {
      record.RxBuffer = AllocateRing(record.RxSize);
      record.RxOwned = true;
    }
  }
  if (code == PortOpenResult::Opened && IsNull(record.TxBuffer)) {
    if (LargestRingRoom() < record.TxSize)
      code = PortOpenResult::NoRoomForRings;
    else
      record.TxOwned = true;
  }
  if (record.RxOwned) ReleaseRing(record.RxBuffer);
  return code;
}

PortOpenResult CheckSettings(PortRecord& record, int32_t speed, uint16_t dataBits, uint16_t stopBits,
                             char parity) {
  // The upper limit keeps ProgramLine's divisor at 1 or more: a speed equal to DivisorClock gives
  // 1, a higher one would give 0. The first test that fails decides the result, and the ring check
  // comes last because it allocates.
  if (speed < SpeedLow || speed > DivisorClock) return PortOpenResult::SpeedOutOfRange;
  if (dataBits < 5 || dataBits > 8) return PortOpenResult::DataBitsOutOfRange;
  if (stopBits < 1 || stopBits > 2) return PortOpenResult::StopBitsOutOfRange;
  if (ParityBits(parity) == 0xFF) return PortOpenResult::UnknownParity;
  if (!RingSizeValid(record.RxSize) || !RingSizeValid(record.TxSize))
    return PortOpenResult::RingSizeOutOfRange;
  return CheckRingRoom(record);
}

// Storage the opener supplied is left alone; it stays the opener's to free.
void ReleaseOwnedRings(PortRecord& record) {
  if (record.RxOwned && !IsNull(record.RxBuffer)) ReleaseRing(record.RxBuffer);
  if (record.TxOwned && !IsNull(record.TxBuffer)) ReleaseRing(record.TxBuffer);
}

void ProgramLine(const PortRecord& record, int32_t speed, uint16_t dataBits, uint16_t stopBits, char parity) {
  uint16_t divisor = static_cast<uint16_t>(DivisorClock / speed);
  // While the divisor latch bit is set, the data and interrupt enable addresses hold the divisor's
  // low and high bytes. The last write to line control clears the bit, and both registers get
  // their usual meaning back.
  PortOut(UartAddress(record, uart::LineControl), uart::DivisorLatchAccess);
  PortOut(UartAddress(record, uart::InterruptEnable), static_cast<uint8_t>(divisor >> 8));
  PortOut(UartAddress(record, uart::Data), static_cast<uint8_t>(divisor & 0xFF));
  uint8_t stopField = stopBits == 2 ? uart::TwoStopBits : 0x00;
  // The word length field is the data bits less 5: 8 data bits give 3.
  uint8_t lineControl = static_cast<uint8_t>((dataBits - 5) | stopField | ParityBits(parity));
  PortOut(UartAddress(record, uart::LineControl), lineControl);
}

// A set bit blocks the line at the interrupt controller; IRQ 4 is bit 0x10. The mask is read first
// so that the other devices' bits keep their state.
void SetMaskBit(uint8_t irqLine, bool masked) {
  uint8_t mask = PortIn(pic::MaskPort);
  uint8_t bit = static_cast<uint8_t>(1u << irqLine);
  PortOut(pic::MaskPort, static_cast<uint8_t>(masked ? mask | bit : mask & ~bit));
}

// Joins the slot already serving the port's vector, or takes a free one and
// hooks the vector. Interrupts are left disabled when joining a slot.
bool JoinSlot(CommPort port, PortRecord& record) {
  uint8_t freeSlot = 0;
  // The search goes on after a free slot is found, because a later slot may already serve this
  // vector, and hooking it twice would save our own entry as the old vector.
  for (uint8_t number = 1; number <= PortCountMax; ++number) {
    IrqRecord& slot = IrqSlots[number];
    if (slot.PortCount > 0 && slot.VectorNo == record.VectorNo) {
      // This slot's vector is live, so its port list must not change under an interrupt. ComOpen
      // enables interrupts again once the port is ready.
      DisableInterrupts();
      slot.Ports[slot.PortCount] = port;
      slot.PortCount = slot.PortCount + 1;
      record.IrqSlot = number;
      return true;
    }
    if (slot.PortCount == 0 && freeSlot == 0) freeSlot = number;
  }
  if (freeSlot == 0) return false;
  IrqRecord& slot = IrqSlots[freeSlot];
  record.IrqSlot = freeSlot;
  slot.PortCount = 1;
  slot.Ports[0] = port;
  slot.VectorNo = record.VectorNo;
  // The slot is filled and the old vector saved before the hook goes in, and the line is unmasked
  // last, so the first interrupt finds everything in place.
  slot.SavedVector = GetInterruptVector(record.VectorNo);
  SetInterruptVector(record.VectorNo, InterruptEntryAddress(freeSlot));
  SetMaskBit(record.IrqLine, false);
  return true;
}

void LeaveSlot(CommPort port, const PortRecord& record) {
  IrqRecord& slot = IrqSlots[record.IrqSlot];
  DisableInterrupts();
  for (uint8_t i = 0; i < slot.PortCount; ++i) {
    if (slot.Ports[i] == port) {
      // The last port fills the gap, so the list stays dense: removing port 1 from {1, 3} leaves
      // {3}.
      slot.Ports[i] = slot.Ports[slot.PortCount - 1];
      slot.PortCount = slot.PortCount - 1;
      break;
    }
  }
  EnableInterrupts();
  // Other ports still use the vector. Only the last one to leave masks the line and then puts the
  // old vector back.
  if (slot.PortCount > 0) return;
  SetMaskBit(record.IrqLine, true);
  SetInterruptVector(slot.VectorNo, slot.SavedVector);
}

// Waits while the transmitter keeps taking characters; gives up after a
// second in which it took none.
void DrainTransmit(const PortRecord& record) {
  int32_t count = TimeoutCount;
  uint16_t lastTail = record.TxTail;
  while (record.TxHead != record.TxTail && count > 0) {
    --count;
    WaitMilliseconds(1);
    if (record.TxTail != lastTail) {
      lastTail = record.TxTail;
      count = TimeoutCount;
    }
  }
}

// The order matters: the ring drains while interrupts still work, then the UART is silenced, the
// slot is left, and only then are the rings freed, when the service no longer has this port in its
// list. A port that is not open is ignored, so closing twice does no harm.
void ClosePort(CommPort port, bool dropLine) {
  if (!ComIsOpen(port)) return;
  PortRecord& record = Ports[port];
  DrainTransmit(record);
  PortOut(UartAddress(record, uart::InterruptEnable), 0);
  if (dropLine) PortOut(UartAddress(record, uart::ModemControl), 0);
  LeaveSlot(port, record);
  ReleaseOwnedRings(record);
  record.IsOpen = false;
}

}  // namespace

// Must run before any ComOpen, which takes the port's address and IRQ from the record filled here.
// The exit step closes whatever is still open when the program ends.
void ComInit() {
  for (CommPort port = 1; port <= PortCountMax; ++port) SetDefaults(port);
  ResetRingHeap();
  SetInterruptService(ComService);
  ChainExitStep(comExitStep, ComExit);
}

PortOpenResult ComOpen(CommPort port, int32_t speed, uint16_t dataBits, uint16_t stopBits, char parity,
                       const PortSettings& settings) {
  if (port < 1 || port > PortCountMax) return PortOpenResult::NoSuchPort;
  PortRecord& record = Ports[port];
  // An open port is closed before the new settings are checked, so a refused open leaves it
  // closed. A port not open here may still have been left active by other software, so its
  // interrupts are turned off and its modem lines dropped.
  if (record.IsOpen) {
    ComClose(port);
  } else {
    PortOut(UartAddress(record, uart::InterruptEnable), 0);
    PortOut(UartAddress(record, uart::ModemControl), 0);
  }
  // The settings go in before the checks because CheckSettings reads the ring sizes and buffers
  // from the record.
  ApplySettings(record, settings);
  // 'n' becomes 'N'; the digits for mark and space parity pass unchanged.
  if (parity >= 'a' && parity <= 'z') parity = static_cast<char>(parity - 'a' + 'A');
  PortOpenResult checked = CheckSettings(record, speed, dataBits, stopBits, parity);
  // The UART is asked only once the settings pass (reading its register
  // clears a pending transmit interrupt).
  if (checked == PortOpenResult::Opened &&
      (PortIn(UartAddress(record, uart::InterruptId)) & uart::NotPlainUart))
    checked = PortOpenResult::NoPlainUart;
  if (checked != PortOpenResult::Opened) return checked;

  if (IsNull(record.RxBuffer)) record.RxBuffer = AllocateRing(record.RxSize);
  if (IsNull(record.TxBuffer)) record.TxBuffer = AllocateRing(record.TxSize);
  // Both rings start empty, before the port can interrupt.
  record.RxHead = 0;
  record.RxTail = 0;
  record.TxHead = 0;
  record.TxTail = 0;
  ProgramLine(record, speed, dataBits, stopBits, parity);
  // Reading these three registers clears old line errors, modem line changes and a leftover
  // character, so that they do not raise an interrupt as soon as interrupts are enabled.
  PortIn(UartAddress(record, uart::LineStatus));
  record.ModemStatus = PortIn(UartAddress(record, uart::ModemStatus));
  PortIn(UartAddress(record, uart::Data));
  record.XoffReceived = false;
  record.TxIdle = true;
  record.RxEnabled = true;
  if (!JoinSlot(port, record)) {
    // The rings just taken are given back, so a failed open keeps nothing.
    ReleaseOwnedRings(record);
    return PortOpenResult::NoInterruptSlot;
  }
  // From here the port counts as open for ComIsOpen and ClosePort. The UART's own interrupts are
  // enabled after this, and the processor's last.
  record.IsOpen = true;
  PortOut(UartAddress(record, uart::ModemControl), ModemLinesUp);
  PortOut(UartAddress(record, uart::InterruptEnable), uart::EnableEvery);
  EnableInterrupts();
  // If SetLineHolds reports a hold, output starts held and ComPutChar fills the ring instead of
  // writing to the UART.
  record.TxAllowed = !SetLineHolds(record);
  return PortOpenResult::Opened;
}

bool ComIsOpen(CommPort port) { return port >= 1 && port <= PortCountMax && Ports[port].IsOpen; }

void ComClose(CommPort port) { ClosePort(port, true); }

void ComCloseKeepLine(CommPort port) { ClosePort(port, false); }

// A port already closed by ComCloseKeepLine is no longer open, so ComClose passes over it and its
// modem lines stay up after the program ends.
void ComExit() {
  for (CommPort port = 1; port <= PortCountMax; ++port) ComClose(port);
}
