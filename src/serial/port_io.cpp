// The program's side of an open port: the rings and the carrier.
#include "serial/port_io.h"

#include "platform/far_memory.h"
#include "platform/interrupts.h"
#include "platform/timing.h"
#include "serial/flow_control.h"
#include "serial/port_records.h"
#include "serial/rings.h"

namespace {

// With none of these set, throttling sends the remote nothing, so ComGetChar has nothing to
// release.
bool ThrottlesInput(const PortRecord& record) { return record.XonXoffIn || record.RtsIn || record.DtrIn; }

}  // namespace

bool ComPutChar(CommPort port, char character) {
  PortRecord& record = Ports[port];
  int32_t count = TimeoutCount;
  // The ring is full when the slot after TxHead is TxTail. One slot thus stays unused, because
  // equal indexes mean empty. The wait relies on the interrupt service moving TxTail.
  uint16_t next = RingNext(record.TxHead, record.TxSize);
  while (next == record.TxTail && count > 0) {
    WaitMilliseconds(1);
    --count;
  }
  if (count == 0) return false;
  DisableInterrupts();
  // An idle transmitter raises no interrupt to fetch from the ring, so the character goes straight
  // to the UART. While output is held it is queued even if the transmitter is idle, and
  // RestartOutput sends it later.
  if (record.TxAllowed && record.TxIdle) {
    PortOut(UartAddress(record, uart::Data), static_cast<uint8_t>(character));
    record.TxIdle = false;
  } else {
    FarWriteByte(RingSlot(record.TxBuffer, record.TxHead), static_cast<uint8_t>(character));
    record.TxHead = next;
  }
  EnableInterrupts();
  return true;
}

bool ComGetChar(CommPort port, char& character) {
  PortRecord& record = Ports[port];
  bool taken = record.RxHead != record.RxTail;
  if (taken) {
    // The service never writes the slot at RxTail, so it is read first.
    character = static_cast<char>(FarReadByte(RingSlot(record.RxBuffer, record.RxTail)));
    DisableInterrupts();
    record.RxTail = RingNext(record.RxTail, record.RxSize);
    EnableInterrupts();
  }
  if (!record.RxEnabled && ThrottlesInput(record)) {
    DisableInterrupts();
    uint16_t unread = RingCount(record.RxHead, record.RxTail, record.RxSize);
    EnableInterrupts();
    // The remote is released only below half full, not at the first free slot, so it is not
    // stopped and started for every character: a ring of 1024 waits for 511 unread or fewer.
    if (unread < record.RxSize / 2) ReleaseInput(port);
  }
  return taken;
}

uint16_t ComTxCount(CommPort port) {
  const PortRecord& record = Ports[port];
  // Interrupts are off so that both indexes belong to the same moment. A character already in the
  // UART is not counted.
  DisableInterrupts();
  uint16_t count = RingCount(record.TxHead, record.TxTail, record.TxSize);
  EnableInterrupts();
  return count;
}

void ComFlushInput(CommPort port) {
  PortRecord& record = Ports[port];
  DisableInterrupts();
  record.RxHead = 0;
  record.RxTail = 0;
  EnableInterrupts();
  // The ring is now empty, so a throttled remote may send again; when input was not throttled this
  // does nothing.
  ReleaseInput(port);
}

// The ring's characters are dropped; one the UART already has still goes.
void ComFlushOutput(CommPort port) {
  PortRecord& record = Ports[port];
  DisableInterrupts();
  record.TxHead = record.TxTail;
  EnableInterrupts();
}

bool ComCarrier(CommPort port) { return PortIn(UartAddress(Ports[port], uart::ModemStatus)) & uart::Dcd; }
