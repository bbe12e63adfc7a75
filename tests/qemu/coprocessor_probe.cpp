// FPUPROBE.EXE: runs one coprocessor instruction and ends with exit code 0,
// so a test sees that NOFPU.EXE's trap catches it.
#include "platform/process.h"
#include "run/program_main.h"

void ProgramMain() {
  asm volatile("fninit");
  ProcessEnd(0);
}
