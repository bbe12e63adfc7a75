// The caller's port number: 1 to 4 for a serial port, 0 for a local run at
// the console. Every terminal operation takes it first.
#pragma once
#include <stdint.h>

typedef uint8_t CommPort;
