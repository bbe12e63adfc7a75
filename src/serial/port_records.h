// The serial driver's state: one record per port and one per interrupt
// slot.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "platform/uart_registers.h"

constexpr uint8_t PortCountMax = 4;

struct PortRecord {
  bool IsOpen;
  uint8_t IrqSlot;
  uint8_t IrqLine;
  uint8_t VectorNo;
  uint16_t BaseAddress;
  uint8_t ModemStatus;
  bool XonXoffOut;
  bool CtsOut;
  bool DsrOut;
  bool DcdOut;
  bool XonXoffIn;
  bool RtsIn;
  bool DtrIn;
  bool KeepXonXoff;
  bool TxAllowed;
  bool RxEnabled;
  bool XoffReceived;
  bool CtsBlocked;
  bool DsrBlocked;
  bool DcdBlocked;
  bool TxIdle;
  uint8_t PendingControl;
  FarPointer RxBuffer;
  uint16_t RxSize;
  uint16_t RxHead;
  uint16_t RxTail;
  FarPointer TxBuffer;
  uint16_t TxSize;
  uint16_t TxHead;
  uint16_t TxTail;
  bool RxOwned;
  bool TxOwned;
};

struct IrqRecord {
  uint8_t PortCount;
  uint8_t VectorNo;
  FarPointer SavedVector;
  uint16_t NextStart;
  uint16_t Ports[PortCountMax];
};

// Indexed 1 to 4 (entry 0 unused).
extern PortRecord Ports[PortCountMax + 1];
extern IrqRecord IrqSlots[PortCountMax + 1];
// The result of the latest port open, one of PortOpenResult.
extern uint8_t ComLastError;

// What a port open found, as ComLastError holds it.
enum PortOpenResult : uint8_t {
  PortOpened = 0,
  NoSuchPort = 1,
  SpeedOutOfRange = 2,
  DataBitsOutOfRange = 3,
  StopBitsOutOfRange = 4,
  UnknownParity = 5,
  RingSizeOutOfRange = 6,
  NoRoomForRings = 7,
  NoPlainUart = 8,  // no UART answers there, or its FIFOs are on
  NoInterruptSlot = 9,
};

constexpr int32_t DivisorClock = static_cast<int32_t>(uart::DivisorClock);
constexpr int32_t TimeoutCount = 1000;

// The I/O address of one of a port's UART registers.
inline uint16_t UartAddress(const PortRecord& record, uart::Register offset) {
  return static_cast<uint16_t>(record.BaseAddress + offset);
}
