// The environment block and the command tail of the program segment
// prefix, and the end of the process (int 21h, function 4Ch).
#include "platform/process.h"

#include "platform/dos/far_access.h"
#include "platform/dos/software_interrupt.h"
#include "platform/dos/timer.h"

extern "C" uint16_t PspSegment;  // set by start-up

bool EnvironmentEntry(uint16_t index, char* buffer, uint16_t capacity, uint16_t& length) {
  const uint16_t environment = dos::PeekFar<uint16_t>(PspSegment, 0x2C);
  if (environment == 0) return false;
  uint16_t offset = 0;
  for (; index > 0; --index) {
    if (dos::PeekFar(environment, offset) == 0) return false;
    while (dos::PeekFar(environment, offset) != 0) ++offset;
    ++offset;
  }
  if (dos::PeekFar(environment, offset) == 0) return false;
  length = 0;
  for (uint8_t c; (c = dos::PeekFar(environment, offset)) != 0; ++offset)
    if (length < capacity) buffer[length++] = static_cast<char>(c);
  return true;
}

uint8_t CommandTail(char* buffer) {
  uint8_t length = dos::PeekFar(PspSegment, 0x80);
  if (length > 127) length = 127;
  for (uint8_t i = 0; i < length; ++i)
    buffer[i] = static_cast<char>(dos::PeekFar(PspSegment, 0x81 + i));
  return length;
}

void ReportEnd(const char*, uint8_t) {}

void EndOnEmptyStack(void (*end)()) {
  // SS is the data segment throughout; the stack starts again at its top.
  asm volatile("movl $__stack_top, %%esp\n\tcalll *%0" : : "r"(end) : "memory");
  __builtin_unreachable();
}

void ProcessEnd(uint8_t exitCode) {
  TimerRestore();
  InterruptRegisters registers = dos::Registers(0x21, 0x4C00 | exitCode);
  for (;;) CallInterrupt(registers);
}
