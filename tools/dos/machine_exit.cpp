// QEXIT.EXE CODE: ends the emulated PC at once through QEMU's isa-debug-exit
// device at port F4h; QEMU then exits with status CODE * 2 + 1.
#include "command_tail.h"
#include "platform/interrupts.h"
#include "platform/process.h"
#include "run/program_main.h"

namespace {
constexpr uint16_t DebugExitPort = 0xF4;
}

void ProgramMain() {
  PortOut(DebugExitPort, static_cast<uint8_t>(CommandTailNumber(0)));
  ProcessEnd(1);  // no such device: not on QEMU
}
