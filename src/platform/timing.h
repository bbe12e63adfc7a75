// Waits and the millisecond clock that waits use.
#pragma once
#include <stdint.h>

void WaitMilliseconds(uint16_t milliseconds);

// A loop with nothing to do but watch the devices pauses here, for at most
// `milliseconds`: the hosted machine sleeps until a line or the keyboard
// has input or the time has passed; on DOS, whose devices interrupt the
// loop anyway, it returns at once.
void DozeMilliseconds(uint16_t milliseconds);

// A running millisecond count; it wraps around.
uint32_t MillisecondClock();
