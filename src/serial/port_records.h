// The serial driver's state: one record per port and one per interrupt
// slot, private to the driver. The fields marked volatile are shared with
// the interrupt service, which may change them between any two reads of
// the program's thread: every access of theirs goes to memory, in the
// order written, so that a wait sees the service's progress however far
// the compiler optimises across files.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "platform/uart_registers.h"
#include "support/comm_port.h"

constexpr uint8_t PortCountMax = 4;

struct PortRecord {
  bool IsOpen;
  uint8_t IrqSlot;
  uint8_t IrqLine;
  uint8_t VectorNo;
  uint16_t BaseAddress;
  volatile uint8_t ModemStatus;
  bool XonXoffOut;
  bool CtsOut;
  bool DsrOut;
  bool DcdOut;
  bool XonXoffIn;
  bool RtsIn;
  bool DtrIn;
  bool KeepXonXoff;
  volatile bool TxAllowed;
  volatile bool RxEnabled;
  volatile bool XoffReceived;
  volatile bool CtsBlocked;
  volatile bool DsrBlocked;
  volatile bool DcdBlocked;
  volatile bool TxIdle;
  volatile uint8_t PendingControl;
  FarPointer RxBuffer;
  uint16_t RxSize;
  volatile uint16_t RxHead;
  volatile uint16_t RxTail;
  FarPointer TxBuffer;
  uint16_t TxSize;
  volatile uint16_t TxHead;
  volatile uint16_t TxTail;
  bool RxOwned;
  bool TxOwned;
};

struct IrqRecord {
  volatile uint8_t PortCount;
  uint8_t VectorNo;
  FarPointer SavedVector;
  volatile uint16_t NextStart;
  volatile CommPort Ports[PortCountMax];
};

// Indexed 1 to 4 (entry 0 unused).
extern PortRecord Ports[PortCountMax + 1];
extern IrqRecord IrqSlots[PortCountMax + 1];

constexpr int32_t DivisorClock = static_cast<int32_t>(uart::DivisorClock);
constexpr int32_t TimeoutCount = 1000;

// The I/O address of one of a port's UART registers.
inline uint16_t UartAddress(const PortRecord& record, uart::Register offset) {
  return static_cast<uint16_t>(record.BaseAddress + offset);
}
