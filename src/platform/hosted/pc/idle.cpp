#include "platform/hosted/pc/idle.h"

#include "platform/hosted/linux/clock.h"
#include "platform/hosted/pc/machine.h"

namespace hosted {
namespace {
// Polls in a row with nothing happening before the process sleeps.
constexpr int IdlePollRun = 8;
// Polls further apart than this come from a loop that pauses on its own.
constexpr uint64_t BusyPollGapMicroseconds = 10000;
int idlePolls = 0;
uint64_t lastPoll = 0;
}  // namespace

void NoteActivity() { idlePolls = 0; }

void NoteIdlePoll() {
  uint64_t now = Time().MonotonicMicroseconds();
  if (now - lastPoll > BusyPollGapMicroseconds) idlePolls = 0;
  lastPoll = now;
  if (++idlePolls < IdlePollRun) return;
  idlePolls = 0;
  long nanoseconds = Time().WallClock().tv_nsec;
  IdleWait(static_cast<unsigned long>(1000000000L - nanoseconds + 999) / 1000u);
  lastPoll = Time().MonotonicMicroseconds();
}

}  // namespace hosted
