/*
 * Prepares the register record for a DOS or BIOS call and turns the carry flag of a DOS call into
 * a result; callers set further registers in between.
 */
#include "platform/dos/software_interrupt.h"

namespace dos {

uint16_t DataSegmentValue() {
  uint16_t segment;
  asm("movw %%ds, %0" : "=r"(segment));
  return segment;
}

InterruptRegisters Registers(uint8_t vector, uint16_t ax) {
  InterruptRegisters registers{};
  registers.vector = vector;
  registers.ax = ax;
  registers.ds = registers.es = DataSegmentValue();
  return registers;
}

DosResult DosCall(InterruptRegisters& registers) {
  CallInterrupt(registers);
  return static_cast<DosResult>((registers.flags & CarryFlag) ? registers.ax : 0);
}

}  // namespace dos
