// CONCOPY.EXE: stays resident and copies every character written to the
// DOS console (DOS's fast console output, interrupt 29h) to QEMU's debug
// console port E9h, then shows it as before, so a test reads the console's
// stream byte for byte.
#include "platform/dos/far_access.h"
#include "platform/interrupts.h"
#include "resident.h"
#include "run/program_main.h"

// In console_copy_entry.s, in the code segment.
extern "C" void ConsoleCopyEntry();
extern "C" char PreviousConsoleOutput[];

namespace {
constexpr uint8_t FastConsoleVector = 0x29;
}

void ProgramMain() {
  const FarPointer previous = GetInterruptVector(FastConsoleVector);
  const uint16_t code = CodeSegment();
  const auto slot = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(PreviousConsoleOutput));
  dos::PokeFar<uint16_t>(code, slot, previous.offset);
  dos::PokeFar<uint16_t>(code, slot + 2, previous.segment);
  SetInterruptVector(FastConsoleVector,
                     FarPointer{code, static_cast<uint16_t>(
                                          reinterpret_cast<uintptr_t>(ConsoleCopyEntry))});
  StayResident();
}
