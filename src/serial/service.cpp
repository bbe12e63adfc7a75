// The interrupt service: every pending cause of every port of a slot, one
// character per cause, starting one port further along the list each time.
#include "serial/service.h"

#include "platform/far_memory.h"
#include "platform/interrupts.h"
#include "platform/pic_registers.h"
#include "serial/flow_control.h"
#include "serial/port_records.h"
#include "serial/rings.h"

namespace {

void ServiceLineStatus(const PortRecord& record) {
  // A break comes with a null character of its own, which is not data.
  if (PortIn(UartAddress(record, uart::LineStatus)) & uart::BreakSeen) PortIn(UartAddress(record, uart::Data));
}

void StoreReceived(PortRecord& record, uint8_t character) {
  uint16_t next = RingNext(record.RxHead, record.RxSize);
  if (next == record.RxTail) return;  // full: dropped
  // The byte is stored before the head moves, so a reader never finds a count that covers an
  // unwritten slot.
  FarWriteByte(RingSlot(record.RxBuffer, record.RxHead), character);
  record.RxHead = next;
}

void ServiceReceivedData(CommPort port, PortRecord& record) {
  // Reading the character clears the cause in the UART, so it is read even when the ring has no
  // room for it.
  uint8_t character = PortIn(UartAddress(record, uart::Data));
  bool control = character == Xon || character == Xoff;
  if (record.KeepXonXoff || !control) {
    StoreReceived(record, character);
    bool throttles = record.XonXoffIn || record.RtsIn || record.DtrIn;
    uint16_t unread = RingCount(record.RxHead, record.RxTail, record.RxSize);
    // With 2048 bytes the limit is 2048 - 512 = 1536, so the 1537th unread character throttles the
    // remote.
    if (throttles && record.RxEnabled && unread > record.RxSize - record.RxSize / 4) ThrottleInput(port);
  }
  if (!record.XonXoffOut || !control) return;
  if (character == Xoff) {
    record.TxAllowed = false;
    record.XoffReceived = true;
  } else {
    record.XoffReceived = false;
    // XON lifts only the remote's hold; a low line that is obeyed keeps output stopped until
    // ServiceModemStatus finds it high.
    if (!(record.CtsBlocked || record.DsrBlocked || record.DcdBlocked)) RestartOutput(port);
  }
}

void ServiceTransmitEmpty(PortRecord& record) {
  // A control character goes ahead of the ring and ignores TxAllowed, so it leaves even while
  // output is held; 0 means none waits.
  if (record.PendingControl != 0) {
    PortOut(UartAddress(record, uart::Data), record.PendingControl);
    record.PendingControl = 0;
  } else if (record.TxHead != record.TxTail && record.TxAllowed) {
    PortOut(UartAddress(record, uart::Data), FarReadByte(RingSlot(record.TxBuffer, record.TxTail)));
    record.TxTail = RingNext(record.TxTail, record.TxSize);
  } else {
    // Nothing was written, so the UART raises no further transmit-empty cause by itself; the flag
    // records that sending has stopped.
    record.TxIdle = true;
  }
}

void ServiceModemStatus(CommPort port, PortRecord& record) {
  record.ModemStatus = PortIn(UartAddress(record, uart::ModemStatus));
  // SetLineHolds stands first so that it runs even after an XOFF: the XON branch of
  // ServiceReceivedData relies on its flags being current.
  if (SetLineHolds(record) || record.XoffReceived)
    record.TxAllowed = false;
  else if (!record.TxAllowed)
    RestartOutput(port);
}

void ServicePort(CommPort port) {
  PortRecord& record = Ports[port];
  // Loops until no cause is left: on an edge-triggered interrupt line, one left pending would
  // bring no new interrupt.
  for (;;) {
    // The whole byte is compared: any other value means nothing is pending.
    switch (PortIn(UartAddress(record, uart::InterruptId))) {
      case uart::CauseLineStatus:
        ServiceLineStatus(record);
        break;
      case uart::CauseReceivedData:
        ServiceReceivedData(port, record);
        break;
      case uart::CauseTransmitEmpty:
        ServiceTransmitEmpty(record);
        break;
      case uart::CauseModemStatus:
        ServiceModemStatus(port, record);
        break;
      default:
        return;
    }
  }
}

uint16_t NextPosition(uint16_t position, uint8_t count) {
  return static_cast<uint16_t>(position + 1 > count ? 1 : position + 1);
}

}  // namespace

// Works from the saved ModemStatus, so the caller refreshes that first and then sets TxAllowed
// itself.
bool SetLineHolds(PortRecord& record) {
  record.CtsBlocked = record.CtsOut && !(record.ModemStatus & uart::Cts);
  record.DsrBlocked = record.DsrOut && !(record.ModemStatus & uart::Dsr);
  record.DcdBlocked = record.DcdOut && !(record.ModemStatus & uart::Dcd);
  return record.CtsBlocked || record.DsrBlocked || record.DcdBlocked;
}

void ComService(uint8_t slotNumber) {
  EnableInterrupts();
  IrqRecord& slot = IrqSlots[slotNumber];
  if (slot.PortCount > 0) {
    slot.NextStart = NextPosition(slot.NextStart, slot.PortCount);
    uint16_t position = slot.NextStart;
    // With 3 ports and NextStart now 2, the order is 2, 3, 1; a single port is served once.
    do {
      ServicePort(slot.Ports[position - 1]);
      position = NextPosition(position, slot.PortCount);
    } while (position != slot.NextStart);
  }
  // Interrupts go off before the end-of-interrupt frees the line, or the same interrupt could nest
  // here before the return. The command is sent even for a slot without ports, since the
  // controller would otherwise keep the line blocked.
  DisableInterrupts();
  PortOut(pic::CommandPort, pic::EndOfInterrupt);
}
