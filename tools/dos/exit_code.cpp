// EXITCODE.EXE ... N ...: ends at once with the exit code N, the digits of
// its command tail; a stand-in for the door where a test needs a batch file
// to read a given exit code.
#include "command_tail.h"
#include "platform/process.h"
#include "run/program_main.h"

void ProgramMain() { ProcessEnd(static_cast<uint8_t>(CommandTailNumber(0))); }
