// Ends a helper as a resident program (terminate and stay resident), so the
// interrupt handlers it installed keep working while later programs run.
#pragma once
#include <stdint.h>

// Keeps the program's image (PSP, code and data with its stack) and
// `extraKilobytes` more of conventional memory beyond it.
[[noreturn]] void StayResident(uint16_t extraKilobytes = 0);

// The program's code segment, where the assembly handlers keep their data.
uint16_t CodeSegment();
