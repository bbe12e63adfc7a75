/*
 * Reads the clock anew at each call; the result drops back at midnight.
 */
#include "terminal/time_of_day.h"

#include "support/clock.h"

int32_t SecondsOfDay() { return SecondsOf(ReadClock()); }
