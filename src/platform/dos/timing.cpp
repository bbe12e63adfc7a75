// Millisecond time from the BIOS tick count and timer channel 0's counter,
// so waits are accurate to a millisecond while the clock still ticks 18.2
// times a second. Channel 0 is set to rate-generator mode (same rate), whose
// counter falls steadily through each tick; the BIOS's square-wave mode
// runs through it twice a tick.
#include "platform/timing.h"

#include "platform/dos/far_access.h"
#include "platform/dos/timer.h"
#include "platform/interrupts.h"
#include "platform/pic_registers.h"

namespace {

constexpr uint16_t TimerControl = 0x43, TimerChannel0 = 0x40;
constexpr uint32_t TicksPerDay = 0x1800B0;
constexpr uint32_t TimerHertz = 1193182;
constexpr uint32_t MillisecondsPerDay = 86400000;

struct {
  bool rateMode;
  uint32_t lastTicks;
  uint32_t days;
  uint32_t lastMilliseconds;
} clock;

// The time of day in timer counts (65536 to a tick) and the days passed.
struct Reading {
  uint32_t days;
  uint64_t counts;
};

void ProgramChannel0(uint8_t mode) {
  PortOut(TimerControl, static_cast<uint8_t>(0x30 | mode << 1));
  PortOut(TimerChannel0, 0);  // divisor 65536: the BIOS's 18.2 ticks a second
  PortOut(TimerChannel0, 0);
}

Reading ReadTimer() {
  DisableInterrupts();
  if (!clock.rateMode) ProgramChannel0(2);
  clock.rateMode = true;
  PortOut(TimerControl, 0x00);  // latch channel 0
  const uint8_t low = PortIn(TimerChannel0);
  const uint16_t count = static_cast<uint16_t>(low | PortIn(TimerChannel0) << 8);
  PortOut(pic::CommandPort, pic::ReadRequests);  // a tick not yet counted
  const bool tickPending = (PortIn(pic::CommandPort) & 0x01) != 0;
  uint32_t ticks = static_cast<uint32_t>(dos::PeekFar<uint16_t>(0x40, 0x6E)) << 16 |
                   dos::PeekFar<uint16_t>(0x40, 0x6C);
  EnableInterrupts();
  const uint32_t intoTick = 0x10000u - (count == 0 ? 0x10000u : count);
  if (tickPending && intoTick < 0x8000u) ++ticks;
  if (ticks < clock.lastTicks) ++clock.days;  // midnight
  clock.lastTicks = ticks;
  return Reading{clock.days, (static_cast<uint64_t>(ticks) << 16) + intoTick};
}

uint64_t TotalCounts(const Reading& reading) {
  return (static_cast<uint64_t>(reading.days) * TicksPerDay << 16) + reading.counts;
}

// A 64-by-32-bit division whose quotient fits 32 bits, in one instruction.
uint32_t DivideToFit(uint64_t dividend, uint32_t divisor) {
  uint32_t quotient, remainder;
  asm("divl %4"
      : "=a"(quotient), "=d"(remainder)
      : "a"(static_cast<uint32_t>(dividend)), "d"(static_cast<uint32_t>(dividend >> 32)),
        "rm"(divisor));
  return quotient;
}

}  // namespace

void TimerRestore() {
  if (clock.rateMode) ProgramChannel0(3);
  clock.rateMode = false;
}

uint32_t MillisecondClock() {
  const Reading now = ReadTimer();
  const uint32_t milliseconds =
      now.days * MillisecondsPerDay + DivideToFit(now.counts * 1000u, TimerHertz);
  if (milliseconds > clock.lastMilliseconds || clock.lastMilliseconds - milliseconds > 0x80000000u)
    clock.lastMilliseconds = milliseconds;
  return clock.lastMilliseconds;
}

// Waits in timer counts, so each look at the clock is only a few port reads.
void WaitMilliseconds(uint16_t milliseconds) {
  const uint64_t end =
      TotalCounts(ReadTimer()) + milliseconds * 1193u + milliseconds * 182u / 1000u;
  while (TotalCounts(ReadTimer()) < end) {
  }
}

void DozeMilliseconds(uint16_t) {}
