// The DOS date and time of day: the host's local time with hundredths.
#include "platform/dos_system.h"
#include "platform/hosted/linux/clock.h"
#include "platform/hosted/pc/machine.h"

// Each call reads the clock afresh and keeps nothing, so a date and a time come from two separate
// readings.
void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day) {
  hosted::PlatformCall();
  int hundredths;
  tm local = hosted::LocalTime(hundredths);
  // tm counts years from 1900 and months from 0: 95 and 11 become 1995 and 12.
  year = static_cast<uint16_t>(local.tm_year + 1900);
  month = static_cast<uint8_t>(local.tm_mon + 1);
  day = static_cast<uint8_t>(local.tm_mday);
}

void DosGetTime(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths) {
  hosted::PlatformCall();
  int hundredthsNow;
  tm local = hosted::LocalTime(hundredthsNow);
  hours = static_cast<uint8_t>(local.tm_hour);
  minutes = static_cast<uint8_t>(local.tm_min);
  seconds = static_cast<uint8_t>(local.tm_sec);
  // Comes from the same LocalTime call as the seconds.
  hundredths = static_cast<uint8_t>(hundredthsNow);
}
