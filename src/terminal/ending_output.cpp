#include "terminal/ending_output.h"

#include "platform/timing.h"
#include "serial/port_io.h"
#include "terminal/caller_line.h"
#include "terminal/held_line.h"
#include "terminal/text_sending.h"

namespace {

// At most a second for a held line, none once characters queue behind the
// hold.
void WaitUntilSentEnding(CommPort port) {
  CarrierCheck(port);
  uint16_t queued = ComTxCount(port);
  // More than one: the ending call's output already waits behind a hold.
  if (queued == 0 || queued > 1) return;
  uint32_t start = MillisecondClock();
  while (MillisecondClock() - start < HeldAfterMilliseconds && StillQueued(port)) {
  }
}

}  // namespace

void WriteBothEnding(CommPort port, const Text& text) { SendEach<WaitUntilSentEnding>(port, text, true); }

void WriteRemoteEnding(CommPort port, const Text& text) {
  SendEach<WaitUntilSentEnding>(port, text, port == 0);
}
