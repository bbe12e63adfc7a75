// The "More" pause every 23 lines.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"
#include "support/counted_string.h"

extern uint8_t LinesShown;
extern uint8_t PageLength;
extern bool NonStop;
extern bool StopRequested;

void ResetPause();
void WriteCounted(CommPort port, const Text& text);
void PauseMore();
