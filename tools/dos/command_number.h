// The number a helper's command tail gives: its decimal digits, the rest
// skipped ("ERRORLEVEL 12" and " 12" both give 12).
#pragma once
#include <stdint.h>

uint16_t CommandTailNumber(uint16_t absent);
