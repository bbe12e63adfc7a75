#include "platform/hosted/linux/clock.h"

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
  // Both waits also end once a signal can stop the run.
  void Sleep(uint64_t microseconds) override {
    uint64_t end = MonotonicMicroseconds() + microseconds;
    for (uint64_t now = MonotonicMicroseconds(); now < end && !StopCanAct(); now = MonotonicMicroseconds())
      Wait(nullptr, 0, end - now);
  }
  void WaitForInput(pollfd* descriptors, int count, uint64_t microseconds) override {
    if (!StopCanAct()) Wait(descriptors, count, microseconds);
  }

 private:
  static bool StopCanAct() { return StopSignalWaiting() && StopSignalDescriptor() >= 0; }
  static void Wait(pollfd* descriptors, int count, uint64_t microseconds) {
    pollfd waits[MaxWaitDescriptors + 1];
    int watched = 0;
    for (; watched < count && watched < MaxWaitDescriptors; ++watched) waits[watched] = descriptors[watched];
    waits[watched++] = pollfd{StopSignalDescriptor(), POLLIN, 0};
    poll(waits, static_cast<nfds_t>(watched), static_cast<int>((microseconds + 999) / 1000));
    for (int i = 0; i < count && i < MaxWaitDescriptors; ++i) descriptors[i].revents = waits[i].revents;
  }
};

RealTime realTime;
TimeBase* current = &realTime;

uint64_t callMicroseconds = 0;
bool callClockRead = false;

// The local time of the last second converted.
time_t lastSecond = -1;
tm lastLocal;

}  // namespace

TimeBase& Time() { return *current; }

void UseTimeBase(TimeBase* base) { current = base ? base : &realTime; }

uint64_t CallMicroseconds() {
  if (!callClockRead) {
    callMicroseconds = Time().MonotonicMicroseconds();
    callClockRead = true;
  }
  return callMicroseconds;
}

void RestartCallClock() { callClockRead = false; }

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
