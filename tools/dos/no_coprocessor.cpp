// NOFPU.EXE: makes the PC one without a maths coprocessor, as a 386SX or a
// 486SX is: it sets CR0.EM, so that every coprocessor instruction raises
// interrupt 7, whose handler (coprocessor_trap.s) ends the emulated PC
// through QEMU's isa-debug-exit device with its own code, 70h. Resident.
#include "platform/interrupts.h"
#include "resident.h"
#include "run/program_main.h"

extern "C" void CoprocessorTrap();

namespace {
constexpr uint8_t CoprocessorMissingVector = 7;
constexpr uint32_t EmulateCoprocessor = 0x4, MonitorCoprocessor = 0x2;

void MarkCoprocessorMissing() {
  uint32_t control;
  asm volatile("movl %%cr0, %0" : "=r"(control));
  control = (control | EmulateCoprocessor) & ~MonitorCoprocessor;
  asm volatile("movl %0, %%cr0" : : "r"(control));
}
}  // namespace

void ProgramMain() {
  SetInterruptVector(CoprocessorMissingVector,
                     FarPointer{CodeSegment(), static_cast<uint16_t>(
                                                   reinterpret_cast<uintptr_t>(CoprocessorTrap))});
  MarkCoprocessorMissing();
  StayResident();
}
