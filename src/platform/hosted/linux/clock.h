// The time base of the hosted platform. Every clock read and every wait
// goes through it: the real one uses clock_gettime and poll (so
// that a speeded-up faketime speeds up the whole program), the virtual one
// of the tests advances instantly.
#pragma once
#include <poll.h>
#include <stdint.h>
#include <time.h>

namespace hosted {

// The most descriptors one wait watches.
constexpr int MaxWaitDescriptors = 8;

class TimeBase {
 public:
  virtual ~TimeBase() = default;
  virtual timespec WallClock() = 0;
  virtual uint64_t MonotonicMicroseconds() = 0;
  virtual void Sleep(uint64_t microseconds) = 0;
  // Waits until one of the descriptors is readable or the time has passed.
  // The real clock's waits (and sleeps) also end once a stop signal can
  // stop the run.
  virtual void WaitForInput(pollfd* descriptors, int count, uint64_t microseconds) = 0;
};

TimeBase& Time();

// Replaces the time base; nullptr puts the real clock back.
void UseTimeBase(TimeBase* base);

// The time base's monotonic clock as read once in the current platform
// call: every device that advances in the call uses this one reading
// instead of reading the clock itself. It is taken when a device first
// asks, so a call that no device needs the time in reads no clock.
uint64_t CallMicroseconds();
// Starts a new platform call's reading: the machine does, at each call.
void RestartCallClock();

// The local time of day of the time base.
tm LocalTime(int& hundredths);

}  // namespace hosted
