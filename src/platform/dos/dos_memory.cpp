// DOS memory blocks (int 21h, functions 48h and 49h).
#include "platform/dos_memory.h"

#include "platform/dos/software_interrupt.h"

uint16_t DosAllocate(uint16_t paragraphs, uint16_t& size, uint16_t& segment) {
  InterruptRegisters registers = dos::Registers(0x21, 0x4800);
  registers.bx = paragraphs;
  uint16_t result = dos::DosCall(registers);
  if (result == 0) {
    segment = registers.ax;
    size = paragraphs;
  } else {
    size = result == 8 ? registers.bx : 0;
  }
  return result;
}

uint16_t DosRelease(uint16_t segment) {
  InterruptRegisters registers = dos::Registers(0x21, 0x4900);
  registers.es = segment;
  return dos::DosCall(registers);
}
