// Ends a helper as a resident program (terminate and stay resident), so the
// interrupt handlers it installed and the memory it holds stay while later
// programs run.
#pragma once
#include <stdint.h>

// The paragraphs the program's image needs: PSP, code, and data with its
// stack.
uint16_t ResidentParagraphs();

// Gives back to DOS the memory of the program's block beyond its image, so
// the next allocation comes from above it and leaves no hole below.
void ShrinkToResident();

[[noreturn]] void StayResident();

// The program's code segment, where the assembly handlers keep their data.
uint16_t CodeSegment();
