// The keyboard BIOS (int 16h) and the DOS flush of the type-ahead buffer.
#include "platform/bios_keyboard.h"

#include "platform/dos/software_interrupt.h"

bool BiosKeyWaiting() {
  InterruptRegisters registers = dos::Registers(0x16, 0x0100);
  CallInterrupt(registers);
  return (registers.flags & dos::ZeroFlag) == 0;
}

void BiosReadKey(uint8_t& character, uint8_t& scan) {
  InterruptRegisters registers = dos::Registers(0x16, 0x0000);
  CallInterrupt(registers);
  character = dos::Low(registers.ax);
  scan = dos::High(registers.ax);
}

void DosFlushKeyboard() {
  InterruptRegisters registers = dos::Registers(0x21, 0x0C06);
  registers.dx = 0x00FF;
  CallInterrupt(registers);
}
