// The video BIOS (int 10h) and text-mode video memory.
#include "platform/bios_video.h"

#include "platform/dos/far_access.h"
#include "platform/dos/software_interrupt.h"

namespace {
// The BIOS takes its subfunction in BL, the low byte of `bx`, so 0x32 or 0x10 here leaves BH at 0.
InterruptRegisters Video(uint16_t ax, uint16_t bx, uint16_t cx) {
  InterruptRegisters registers = dos::Registers(0x10, ax);
  registers.bx = bx;
  registers.cx = cx;
  CallInterrupt(registers);
  return registers;
}
}  // namespace

uint8_t BiosVideoMode() { return dos::Low(Video(0x0F00, 0, 0).ax); }
uint8_t BiosVideoStateQuery() { return dos::Low(Video(0x1C00, 0, 0x0007).ax); }
uint8_t BiosVideoAlternateSelect() { return dos::Low(Video(0x1200, 0x32, 0).ax); }
// CX goes in as FFFFh so that a video BIOS without this function hands the same value back.
uint16_t BiosVideoEgaInformation() { return Video(0x1200, 0x10, 0xFFFF).cx; }

void VideoWriteCell(uint16_t segment, uint16_t offset, uint8_t character, uint8_t attribute) {
  // The character is the low byte, so 'A' with attribute 07h is stored as the word 0741h.
  dos::PokeFar<uint16_t>(segment, offset, static_cast<uint16_t>(character | attribute << 8));
}

uint16_t VideoReadCell(uint16_t segment, uint16_t offset) {
  return dos::PeekFar<uint16_t>(segment, offset);
}
