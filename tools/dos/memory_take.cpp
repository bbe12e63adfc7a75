// MEMTAKE.EXE KB: stays resident holding KB kilobytes of conventional
// memory beyond its own image, so a program started after it finds that
// much less free.
#include "command_number.h"
#include "resident.h"
#include "scan/program_main.h"

void ProgramMain() { StayResident(CommandTailNumber(0)); }
