#include "terminal/send_wait.h"

#include "platform/timing.h"
#include "serial/service.h"
#include "terminal/key_input.h"
#include "terminal/output.h"

namespace {

// A character that has waited this long is held back by the caller, not
// paced by the line: even at 110 bit/s one leaves in a tenth of a second.
constexpr uint32_t HeldAfterMilliseconds = 1000;
// A hold as long as the inactivity limit logs the caller off, as a key
// wait does; XON and XOFF are not keys.
constexpr uint32_t HoldLimitMilliseconds = 180000;
// The longest doze between two looks at a held line.
constexpr uint16_t HeldPollMilliseconds = 50;

// After a doze, one more look at a line whose ring had not emptied: the
// carrier, then the ring.
bool StillQueued(CommPort port) {
  DozeMilliseconds(HeldPollMilliseconds);
  CarrierCheck(port);
  return ComTxCount(port) != 0;
}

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

void WaitUntilSentEnding(CommPort port) {
  CarrierCheck(port);
  uint16_t queued = ComTxCount(port);
  // More than one: the ending call's output already waits behind a hold.
  if (queued == 0 || queued > 1) return;
  uint32_t start = MillisecondClock();
  while (MillisecondClock() - start < HeldAfterMilliseconds && StillQueued(port)) {
  }
}
