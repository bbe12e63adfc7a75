// The time of day from DOS, in whole seconds or in hundredths.
#include "support/clock.h"

#include "platform/dos_system.h"

ClockTime ReadClock() {
  ClockTime time;
  DosGetTime(time.Hours, time.Minutes, time.Seconds, time.Hundredths);
  return time;
}

int32_t SecondsOf(const ClockTime& time) {
  return time.Hours * 3600L + time.Minutes * 60L + time.Seconds;
}

int32_t HundredthsOf(const ClockTime& time) {
  return SecondsOf(time) * HundredthsPerSecond + time.Hundredths;
}
