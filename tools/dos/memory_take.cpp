// MEMTAKE.EXE PARAGRAPHS: stays resident holding all of the largest free
// block of conventional memory but PARAGRAPHS (16-byte units), so a program
// started after it finds just that much free.
#include "command_tail.h"
#include "platform/dos_memory.h"
#include "platform/process.h"
#include "resident.h"
#include "run/program_main.h"

namespace {
constexpr uint16_t BlockHeaderParagraphs = 1;  // the free rest's memory control block
}

void ProgramMain() {
  const uint16_t left = CommandTailNumber(0);
  ShrinkToResident();
  uint16_t largest = 0, segment = 0;
  // Fails, and tells the largest block.
  static_cast<void>(DosAllocate(0xFFFF, largest, segment));
  if (largest <= left + BlockHeaderParagraphs) ProcessEnd(1);
  uint16_t size = 0;
  if (Failed(DosAllocate(largest - left - BlockHeaderParagraphs, size, segment))) ProcessEnd(1);
  StayResident();
}
