// The wait before each character sent to a remote caller: until the
// transmit ring is empty, testing the carrier all the while. A caller who
// holds the line (XOFF, a flow-control line kept low, a far end that takes
// nothing) still meets the call's time limit and the inactivity limit, and
// the held wait dozes between its looks.
#pragma once
#include "support/comm_port.h"

void WaitUntilSent(CommPort port);
