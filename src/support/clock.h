// The time of day as DOS's clock gives it, exact to the hundredth: the one
// clock that the retries, the time limits and the log stamps read. Whole
// numbers only, so the program needs no maths coprocessor.
#pragma once
#include <stdint.h>

constexpr int32_t SecondsPerDay = 86400;
constexpr int32_t HundredthsPerSecond = 100;

struct ClockTime {
  uint8_t Hours;
  uint8_t Minutes;
  uint8_t Seconds;
  uint8_t Hundredths;
};

ClockTime ReadClock();
// Whole seconds since midnight, 0 to 86399.
int32_t SecondsOf(const ClockTime& time);
// Seconds since midnight with hundredths, counted in hundredths.
int32_t HundredthsOf(const ClockTime& time);
