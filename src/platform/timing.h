// Waits and the millisecond clock that waits use.
#pragma once
#include <stdint.h>

void WaitMilliseconds(uint16_t milliseconds);

// A running millisecond count; it wraps around.
uint32_t MillisecondClock();
