// Key input with the time limit, the inactivity limit and the status rows.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"
#include "support/counted_string.h"

extern CountedString<80> StatusCallerText;
extern CountedString<80> StatusTitleText;

char AskKey(CommPort port, const Text& allowed, char enterKey);
uint8_t WaitForKey(CommPort port);
uint16_t MinutesLeft();
// The time-outs, as a key wait raises them and a held line too: the
// out-of-time message when no time is left, the logged-off message, each
// followed by the modem hang-up.
void EndCallIfOutOfTime(CommPort port);
[[noreturn]] void LogOffInactiveCaller(CommPort port);
int32_t SecondsOfDay();
void UpdateStatusLines(CommPort port);
