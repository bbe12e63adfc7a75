#include "platform/hosted/linux/clock.h"

#include <errno.h>

#include "platform/hosted/linux/stop_signals.h"

namespace hosted {
namespace {

timespec Now(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return now;
}

class RealTime final : public TimeBase {
 public:
  timespec WallClock() override { return Now(CLOCK_REALTIME); }
  uint64_t MonotonicMicroseconds() override {
    timespec now = Now(CLOCK_MONOTONIC);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
  }
  void Sleep(uint64_t microseconds) override {
    timespec wait{static_cast<time_t>(microseconds / 1000000u),
                  static_cast<long>(microseconds % 1000000u) * 1000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR && !StopSignalWaiting()) {
    }
  }
  void WaitForInput(pollfd* descriptors, int count, uint64_t microseconds) override {
    poll(descriptors, static_cast<nfds_t>(count), static_cast<int>((microseconds + 999) / 1000));
  }
};

RealTime realTime;
TimeBase* current = &realTime;

// The local time of the last second converted.
time_t lastSecond = -1;
tm lastLocal;

}  // namespace

TimeBase& Time() { return *current; }

void UseTimeBase(TimeBase* base) { current = base ? base : &realTime; }

tm LocalTime(int& hundredths) {
  // The program reads the time of day around every file open; the local
  // time of the last second asked about is kept, as converting it again
  // costs many times the clock read.
  timespec now = Time().WallClock();
  if (now.tv_sec != lastSecond) {
    localtime_r(&now.tv_sec, &lastLocal);
    lastSecond = now.tv_sec;
  }
  hundredths = static_cast<int>(now.tv_nsec / 10000000L);
  return lastLocal;
}

}  // namespace hosted
