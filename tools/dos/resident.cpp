#include "resident.h"

#include "platform/dos/software_interrupt.h"

// The image's extent, from the linker script; the PSP, from start-up.
extern "C" char __code_paragraphs[], __stack_top[];
extern "C" uint16_t PspSegment;

namespace {
constexpr uint16_t PspParagraphs = 16;
}  // namespace

uint16_t ResidentParagraphs() {
  const uint32_t codeParagraphs = reinterpret_cast<uintptr_t>(__code_paragraphs);
  const uint32_t dataParagraphs = (reinterpret_cast<uintptr_t>(__stack_top) + 15) / 16;
  return static_cast<uint16_t>(PspParagraphs + codeParagraphs + dataParagraphs);
}

void ShrinkToResident() {
  InterruptRegisters resize = dos::Registers(0x21, 0x4A00);
  resize.es = PspSegment;
  resize.bx = ResidentParagraphs();
  // A refused resize leaves the program its whole block: the tool has no
  // one to tell, and stays resident all the same.
  CallInterrupt(resize);
}

void StayResident() {
  InterruptRegisters keep = dos::Registers(0x21, 0x3100);  // terminate and stay resident
  keep.dx = ResidentParagraphs();
  for (;;) CallInterrupt(keep);
}

uint16_t CodeSegment() {
  uint16_t code;
  asm("movw %%cs, %0" : "=r"(code));
  return code;
}
