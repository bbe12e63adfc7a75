#include "terminal/held_line.h"

#include "platform/timing.h"
#include "serial/port_io.h"
#include "terminal/caller_line.h"

namespace {
// The longest doze between two looks at a held line.
constexpr uint16_t HeldPollMilliseconds = 50;
}  // namespace

bool StillQueued(CommPort port) {
  DozeMilliseconds(HeldPollMilliseconds);
  CarrierCheck(port);
  return ComTxCount(port) != 0;
}
