// The interrupt flag, byte ports and the vector table (int 21h, functions
// 25h and 35h), and the entry routines' service.
#include "platform/interrupts.h"

#include "platform/dos/software_interrupt.h"

extern "C" {
void InterruptEntry1();
void InterruptEntry2();
void InterruptEntry3();
void InterruptEntry4();
// Null until SetInterruptService is called, so register the service before pointing a vector at an
// entry.
InterruptService RegisteredService = nullptr;  // read by the entry routines
}

// The memory clobber here and in EnableInterrupts keeps the compiler from moving memory accesses
// out of the stretch between the two.
void DisableInterrupts() { asm volatile("cli" ::: "memory"); }
void EnableInterrupts() { asm volatile("sti" ::: "memory"); }

uint8_t PortIn(uint16_t port) {
  uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void PortOut(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

FarPointer GetInterruptVector(uint8_t vector) {
  InterruptRegisters registers = dos::Registers(0x21, 0x3500 | vector);
  CallInterrupt(registers);
  // DOS returns the current handler in ES:BX, but takes a new one in DS:DX.
  return FarPointer{registers.es, registers.bx};
}

void SetInterruptVector(uint8_t vector, FarPointer handler) {
  InterruptRegisters registers = dos::Registers(0x21, 0x2500 | vector);
  registers.ds = handler.segment;
  registers.dx = handler.offset;
  CallInterrupt(registers);
}

void SetInterruptService(InterruptService service) { RegisteredService = service; }

// `slot` runs from 1 to 4: slot 1 is entries[0].
FarPointer InterruptEntryAddress(uint8_t slot) {
  static void (*const entries[])() = {InterruptEntry1, InterruptEntry2, InterruptEntry3,
                                      InterruptEntry4};
  uint16_t code;
  asm("movw %%cs, %0" : "=r"(code));
  // Code is addressed from CS, so the low 16 bits are the whole offset only for an entry routine
  // in the first 64 KiB of that segment.
  return FarPointer{code, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(entries[slot - 1]))};
}
