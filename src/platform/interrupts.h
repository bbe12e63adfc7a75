// The CPU's interrupt flag, the interrupt vector table and byte I/O ports.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"

void DisableInterrupts();
void EnableInterrupts();

uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);

FarPointer GetInterruptVector(uint8_t vector);
void SetInterruptVector(uint8_t vector, FarPointer handler);

// The program's interrupt service, called by entry routine `slot` (1 to 4)
// with interrupts disabled; the service may enable them.
typedef void (*InterruptService)(uint8_t slot);
void SetInterruptService(InterruptService service);

// The address of interrupt entry routine `slot` (1 to 4), for the vector
// table. The routine saves every register, switches to the program's data,
// calls the interrupt service with its slot number and returns.
FarPointer InterruptEntryAddress(uint8_t slot);
