// DOS memory blocks (int 21h, functions 48h and 49h).
#include "platform/dos_memory.h"

#include "platform/dos/software_interrupt.h"

DosResult DosAllocate(uint16_t paragraphs, uint16_t& size, uint16_t& segment) {
  InterruptRegisters registers = dos::Registers(0x21, 0x4800);
  registers.bx = paragraphs;
  DosResult result = dos::DosCall(registers);
  // `segment` is written only on success; ScreenKitSave relies on this, as a slot still at 0 is
  // tried again at the next save.
  if (!Failed(result)) {
    segment = registers.ax;
    size = paragraphs;
  } else {
    // When memory is short, DOS returns the largest free block in BX, in paragraphs.
    size = result == DosResult::InsufficientMemory ? registers.bx : 0;
  }
  return result;
}

DosResult DosRelease(uint16_t segment) {
  InterruptRegisters registers = dos::Registers(0x21, 0x4900);
  registers.es = segment;
  return dos::DosCall(registers);
}
