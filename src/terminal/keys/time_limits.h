// The call's time limit and the inactivity limit, on the clock of the day.
#pragma once
#include <stdint.h>

// Three minutes without a key (or with the output held) log the caller off.
constexpr int32_t InactivityLimitSeconds = 180;

// The minutes left of the call, rounded up; 0 once the time is up.
uint16_t MinutesLeft();

// The clock of the limits: whole seconds since midnight, hundredths
// dropped: 0 to 86399.
int32_t SecondsOfDay();
