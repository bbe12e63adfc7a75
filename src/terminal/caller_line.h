// The caller's line as the terminal watches it: the carrier, and the input
// flush of both keyboards.
#pragma once
#include "support/comm_port.h"

// Ends the program as a lost carrier does when DCD is low.
void CarrierCheck(CommPort port);
// The end of a lost carrier: an empty local line, then exit code 0.
[[noreturn]] void EndForLostCarrier();
// Empties the local type-ahead and, for a remote caller, the receive ring.
void FlushInput(CommPort port);
