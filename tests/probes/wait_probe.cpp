// Waits 20 seconds through the platform and prints how far the DOS time of
// day and the millisecond clock moved meanwhile: "<seconds> <milliseconds>".
// Run under a speeded-up faketime, it shows that the waits speed up too.
#include <stdio.h>

#include "platform/dos_system.h"
#include "platform/timing.h"

namespace {
long SecondsOfDay() {
  uint8_t hours, minutes, seconds, hundredths;
  DosGetTime(hours, minutes, seconds, hundredths);
  return hours * 3600L + minutes * 60L + seconds;
}
}  // namespace

int main() {
  long startSeconds = SecondsOfDay();
  uint32_t startMilliseconds = MillisecondClock();
  for (int i = 0; i < 20; ++i) WaitMilliseconds(1000);
  long seconds = (SecondsOfDay() - startSeconds + 86400) % 86400;
  printf("%ld %lu\n", seconds, static_cast<unsigned long>(MillisecondClock() - startMilliseconds));
  return 0;
}
