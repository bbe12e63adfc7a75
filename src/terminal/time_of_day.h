// The clock of the time limits: whole seconds since midnight.
#pragma once
#include <stdint.h>

// Hundredths are dropped: 0 to 86399.
int32_t SecondsOfDay();
