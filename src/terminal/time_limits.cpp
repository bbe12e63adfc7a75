#include "terminal/time_limits.h"

#include "support/clock.h"
#include "support/door_record.h"
#include "terminal/ending_output.h"
#include "terminal/hang_up.h"
#include "terminal/time_of_day.h"

namespace {

// The two time-outs' way out: the message, then the modem hung up.
[[noreturn]] void EndCall(CommPort port, const Text& message) {
  WriteBothEnding(port, message);
  HangUp(port);
}

}  // namespace

void EndCallIfOutOfTime(CommPort port) {
  if (MinutesLeft() == 0) EndCall(port, "\r\nYOU HAVE RUN OUT OF LOGON TIME!\r\n");
}

void LogOffInactiveCaller(CommPort port) {
  EndCall(port, "\r\n\r\nYou are being logged off! \r\nYou have not pressed a key for 3 minutes!\r\n\r\n");
}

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
