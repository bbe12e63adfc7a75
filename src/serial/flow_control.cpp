// Holding our transmitter for the remote and throttling the remote when the
// receive ring fills.
#include "serial/flow_control.h"

#include "platform/far_memory.h"
#include "platform/interrupts.h"
#include "serial/port_records.h"
#include "serial/rings.h"

namespace {

void SetModemControlBit(CommPort port, uint8_t bit, bool on) {
  uint16_t address = UartAddress(Ports[port], uart::ModemControl);
  uint8_t value = PortIn(address);
  PortOut(address, static_cast<uint8_t>(on ? value | bit : value & ~bit));
}

// XON or XOFF goes straight out when the transmitter is idle, else ahead of
// the ring at the next transmit-empty interrupt.
void SendControl(PortRecord& record, uint8_t control) {
  DisableInterrupts();
  if (record.TxIdle) {
    PortOut(UartAddress(record, uart::Data), control);
    record.TxIdle = false;
  } else {
    record.PendingControl = control;
  }
  EnableInterrupts();
}

void SetThrottle(CommPort port, bool throttled) {
  PortRecord& record = Ports[port];
  if (record.RxEnabled != throttled) return;
  if (record.XonXoffIn) SendControl(record, throttled ? Xoff : Xon);
  if (record.DtrIn) ComSetDtr(port, !throttled);
  if (record.RtsIn) ComSetRts(port, !throttled);
  record.RxEnabled = !throttled;
}

}  // namespace

void ComSetDtr(CommPort port, bool on) { SetModemControlBit(port, uart::ModemDtr, on); }

void ComSetRts(CommPort port, bool on) { SetModemControlBit(port, uart::ModemRts, on); }

void RestartOutput(CommPort port) {
  PortRecord& record = Ports[port];
  record.TxAllowed = true;
  DisableInterrupts();
  if (record.TxHead != record.TxTail && record.TxIdle) {
    PortOut(UartAddress(record, uart::Data), FarReadByte(RingSlot(record.TxBuffer, record.TxTail)));
    record.TxTail = RingNext(record.TxTail, record.TxSize);
    record.TxIdle = false;
  }
  EnableInterrupts();
}

void ThrottleInput(CommPort port) { SetThrottle(port, true); }

void ReleaseInput(CommPort port) { SetThrottle(port, false); }
