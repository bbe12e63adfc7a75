#include "terminal/keys/time_limits.h"

#include "support/clock.h"
#include "support/door_record.h"

uint16_t MinutesLeft() {
  // 32-bit arithmetic that wraps: door-file values near the ends of the
  // range give the wrapped result, never an overflow.
  uint32_t end = static_cast<uint32_t>(DoorInfo.ThisTime) * 60u + static_cast<uint32_t>(DoorInfo.TimeOn) +
                 static_cast<uint32_t>(DoorInfo.ExtraTime);
  int32_t now = SecondsOfDay();
  // Before the logon time means the clock has passed midnight since.
  uint32_t left = end - static_cast<uint32_t>(now) - (now < DoorInfo.TimeOn ? uint32_t{SecondsPerDay} : 0u);
  int32_t remaining = static_cast<int32_t>(left);
  return remaining <= 0 ? 0 : static_cast<uint16_t>(remaining / 60 + 1);
}

int32_t SecondsOfDay() { return SecondsOf(ReadClock()); }
