// The status rows at the top of the local screen during a remote call.
#pragma once
#include "support/comm_port.h"

// Draws the caller with the minutes left, the title and a double line; not
// in a local run, nor before the status texts are set.
void UpdateStatusLines(CommPort port);
