// The program's signals on the PC speaker.
#pragma once
#include <stdint.h>

void ErrorBeep();
// Silent when the first command-line parameter is exactly "/SHHH".
void AlertSiren();
void FrequencySweep(uint16_t low, uint16_t high);
void RepeatSweep(uint16_t low, uint16_t high, uint16_t pause, int16_t count, bool stopOnKey);
