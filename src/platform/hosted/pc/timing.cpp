/*
 * Turns millisecond waits and clock reads into calls on the host's clock; the platform call after
 * a wait lets devices take in what arrived meanwhile.
 */
#include "platform/timing.h"

#include "platform/hosted/linux/clock.h"
#include "platform/hosted/pc/machine.h"

void WaitMilliseconds(uint16_t milliseconds) {
  hosted::PlatformCall();
  hosted::SettleDevices();
  hosted::Time().Sleep(static_cast<uint64_t>(milliseconds) * 1000u);
  hosted::PlatformCall();
}

void DozeMilliseconds(uint16_t milliseconds) {
  hosted::PlatformCall();
  hosted::IdleWait(static_cast<unsigned long>(milliseconds) * 1000u);
  hosted::PlatformCall();
}

uint32_t MillisecondClock() {
  hosted::PlatformCall();
  // Wraps to 0 after 2^32 milliseconds, about 49.7 days.
  return static_cast<uint32_t>(hosted::Time().MonotonicMicroseconds() / 1000u);
}
