#include "platform/dos_system.h"
#include "terminal/key_input.h"

int32_t SecondsOfDay() {
  uint8_t hours, minutes, seconds, hundredths;
  DosGetTime(hours, minutes, seconds, hundredths);
  return hours * 3600L + minutes * 60L + seconds;
}
