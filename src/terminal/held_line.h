// A line that the caller holds back (XOFF, a flow-control line kept low, a
// far end that takes nothing), as the writers' waits look at it.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"

// A character that has waited this long is held back by the caller, not
// paced by the line: even at 110 bit/s one leaves in a tenth of a second.
constexpr uint32_t HeldAfterMilliseconds = 1000;

// After a doze, one more look at a line whose ring had not emptied: the
// carrier, then the ring.
bool StillQueued(CommPort port);
