// The status rows at the top of the local screen during a remote call.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"

// Draws the caller with `minutesLeft`, the title and a double line; not in
// a local run, nor before the status texts are set.
void UpdateStatusLines(CommPort port, uint16_t minutesLeft);
