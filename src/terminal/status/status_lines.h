// The status rows at the top of the local screen during a remote call.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"

// Draws the caller with `minutesLeft`, the title and a double line; not in
// a local run, nor before the status texts are set. Rows already showing
// these minutes and texts are drawn again only once a second has passed
// since they were, so a caller's stream of ignored keys costs little; a
// write to the console (which may have scrolled them away) and new texts
// have them drawn at the next update.
void UpdateStatusLines(CommPort port, uint16_t minutesLeft);

// The screen under the rows may have changed: the next update draws them.
// The terminal's start-up and every character shown on the console call it.
void ForgetStatusRows();
