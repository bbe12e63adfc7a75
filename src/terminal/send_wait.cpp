#include "terminal/send_wait.h"

#include "platform/timing.h"
#include "serial/port_io.h"
#include "terminal/caller_line.h"
#include "terminal/held_line.h"
#include "terminal/time_limits.h"

namespace {
// A hold as long as the inactivity limit logs the caller off, as a key
// wait does; XON and XOFF are not keys.
constexpr uint32_t HoldLimitMilliseconds = InactivityLimitSeconds * 1000u;
}  // namespace

void WaitUntilSent(CommPort port) {
  CarrierCheck(port);
  if (ComTxCount(port) == 0) return;
  uint32_t start = MillisecondClock();
  do {
    uint32_t waited = MillisecondClock() - start;
    if (waited >= HeldAfterMilliseconds) {
      EndCallIfOutOfTime(port);
      if (waited >= HoldLimitMilliseconds) LogOffInactiveCaller(port);
    }
  } while (StillQueued(port));
}
