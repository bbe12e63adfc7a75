// FIFOON.EXE [PORT]: turns on the receive and transmit FIFOs of COM PORT's
// 16550A (COM1 when absent), as a program run before a door may leave them.
#include "command_tail.h"
#include "platform/interrupts.h"
#include "platform/process.h"
#include "run/program_main.h"

namespace {
constexpr uint16_t Bases[] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
constexpr uint16_t FifoControl = 2;
constexpr uint8_t FifosOnAndCleared = 0x07;
}  // namespace

void ProgramMain() {
  const uint16_t port = CommandTailNumber(1);
  if (port < 1 || port > 4) ProcessEnd(1);
  PortOut(Bases[port - 1] + FifoControl, FifosOnAndCleared);
  ProcessEnd(0);
}
