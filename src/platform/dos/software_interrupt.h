// Calls of DOS and BIOS services: the registers go in and come back through
// one record, so no compiled code depends on what a service preserves.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"

struct InterruptRegisters {
  uint16_t ax, bx, cx, dx, si, di, ds, es;
  uint16_t flags;  // as the service returned them
  uint8_t vector;  // 10h, 16h or 21h
};

extern "C" void CallInterrupt(InterruptRegisters& registers);

namespace dos {

constexpr uint16_t CarryFlag = 0x0001;
constexpr uint16_t ZeroFlag = 0x0040;

// The program's data segment (DS = ES = SS), for services that take a
// segment:offset of program data.
uint16_t DataSegmentValue();

// A record for a call of `vector` with AX, and the data segment in DS and ES.
InterruptRegisters Registers(uint8_t vector, uint16_t ax);

// Calls the service; Success when it succeeded (carry clear), else AX (the
// DOS error code).
DosResult DosCall(InterruptRegisters& registers);

inline uint8_t High(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
inline uint8_t Low(uint16_t word) { return static_cast<uint8_t>(word); }

}  // namespace dos
