// Millisecond time from the BIOS tick count and timer channel 0's counter,
// so waits are accurate to a millisecond while the clock still ticks 18.2
// times a second. Channel 0 is set to rate-generator mode (same rate), whose
// counter falls steadily through each tick; the BIOS's square-wave mode
// runs through it twice a tick.
#include "platform/timing.h"

#include "platform/dos/far_access.h"
#include "platform/dos/timer.h"
#include "platform/interrupts.h"

namespace {

constexpr uint16_t TimerControl = 0x43, TimerChannel0 = 0x40, PicCommand = 0x20;
constexpr uint32_t TicksPerDay = 0x1800B0;
constexpr uint32_t TimerHertz = 1193182;

struct {
  bool rateMode;
  uint32_t lastTicks;
  uint32_t elapsedDays;
  uint32_t lastMilliseconds;
} clock;

void ProgramChannel0(uint8_t mode) {
  PortOut(TimerControl, static_cast<uint8_t>(0x30 | mode << 1));
  PortOut(TimerChannel0, 0);  // divisor 65536: the BIOS's 18.2 ticks a second
  PortOut(TimerChannel0, 0);
}

// Timer counts since the last tick; with interrupts disabled.
uint32_t CountsIntoTick(bool& tickPending) {
  PortOut(TimerControl, 0x00);  // latch channel 0
  const uint8_t low = PortIn(TimerChannel0);
  const uint16_t count = static_cast<uint16_t>(low | PortIn(TimerChannel0) << 8);
  PortOut(PicCommand, 0x0A);  // read the request register
  tickPending = (PortIn(PicCommand) & 0x01) != 0;
  return 0x10000u - (count == 0 ? 0x10000u : count);
}

}  // namespace

void TimerRestore() {
  if (clock.rateMode) ProgramChannel0(3);
  clock.rateMode = false;
}

uint32_t MillisecondClock() {
  DisableInterrupts();
  if (!clock.rateMode) ProgramChannel0(2);
  clock.rateMode = true;
  bool tickPending;
  const uint32_t counts = CountsIntoTick(tickPending);
  uint32_t ticks = (static_cast<uint32_t>(dos::PeekFar<uint16_t>(0x40, 0x6E)) << 16) |
                   dos::PeekFar<uint16_t>(0x40, 0x6C);
  EnableInterrupts();
  // A tick that the counter has passed but the BIOS has not yet counted.
  if (tickPending && counts < 0x8000u) ++ticks;
  if (ticks < clock.lastTicks) ++clock.elapsedDays;
  clock.lastTicks = ticks;
  const uint64_t total =
      (static_cast<uint64_t>(clock.elapsedDays) * TicksPerDay + ticks) * 0x10000u + counts;
  const uint32_t milliseconds = static_cast<uint32_t>(total * 1000u / TimerHertz);
  if (milliseconds > clock.lastMilliseconds || clock.lastMilliseconds - milliseconds > 0x80000000u)
    clock.lastMilliseconds = milliseconds;
  return clock.lastMilliseconds;
}

void WaitMilliseconds(uint16_t milliseconds) {
  const uint32_t start = MillisecondClock();
  while (MillisecondClock() - start < milliseconds) {
  }
}
