// The run's serial port: the caller's port opened with the door's ring sizes
// and flow control, or the run given up with a report on the local screen.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"

// Returns only when the port is open or the run is local. The speed is
// 32-bit so that a locked speed above 65535 programs the right divisor.
void OpenCallerPort(CommPort port, uint32_t speed, uint8_t dataBits, uint8_t stopBits, char parity);
