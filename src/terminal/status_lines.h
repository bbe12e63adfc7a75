// The status rows at the top of the local screen during a remote call.
#pragma once
#include "support/comm_port.h"
#include "support/counted_string.h"

// The caller's name and the title of the two rows; empty until the run
// sets them.
extern CountedString<80> StatusCallerText;
extern CountedString<80> StatusTitleText;

// Draws the caller with the minutes left, the title and a double line; not
// in a local run, nor before the status texts are set.
void UpdateStatusLines(CommPort port);
