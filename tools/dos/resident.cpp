#include "resident.h"

#include "platform/dos/software_interrupt.h"

// The image's extent, from the linker script.
extern "C" char __code_paragraphs[], __stack_top[];

namespace {
constexpr uint16_t PspParagraphs = 16;
constexpr uint16_t ParagraphsPerKilobyte = 64;
}  // namespace

void StayResident(uint16_t extraKilobytes) {
  const uint32_t codeParagraphs = reinterpret_cast<uintptr_t>(__code_paragraphs);
  const uint32_t dataParagraphs = (reinterpret_cast<uintptr_t>(__stack_top) + 15) / 16;
  InterruptRegisters keep = dos::Registers(0x21, 0x3100);  // terminate and stay resident
  keep.dx = static_cast<uint16_t>(PspParagraphs + codeParagraphs + dataParagraphs +
                                  extraKilobytes * ParagraphsPerKilobyte);
  for (;;) CallInterrupt(keep);
}

uint16_t CodeSegment() {
  uint16_t code;
  asm("movw %%cs, %0" : "=r"(code));
  return code;
}
