// The call's time limit and the way out of both time-outs.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"

// Three minutes without a key (or with the output held) log the caller off.
constexpr int32_t InactivityLimitSeconds = 180;

// The minutes left of the call, rounded up; 0 once the time is up.
uint16_t MinutesLeft();
// The time-outs, as a key wait raises them and a held line too: the
// out-of-time message when no time is left, the logged-off message, each
// followed by the modem hang-up.
void EndCallIfOutOfTime(CommPort port);
[[noreturn]] void LogOffInactiveCaller(CommPort port);
