// What a helper's command tail gives.
#pragma once
#include <stdint.h>

// Its decimal digits as a number, the rest skipped ("ERRORLEVEL 12" and
// " 12" both give 12); `absent` when it has none.
uint16_t CommandTailNumber(uint16_t absent);

// Its text without the leading spaces, as a C string in `buffer` (128
// bytes): a file name, or "" when it is empty.
const char* CommandTailText(char* buffer);
