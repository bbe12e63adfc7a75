// A virtual clock for retry tests that counts the waits and runs an action
// (such as ending another process's hold) once a moment of virtual time is
// reached, so a hold of N seconds meets the fast clock exactly.
#pragma once
#include <stdint.h>

#include <functional>

#include "platform/hosted/linux/clock.h"
#include "support/fake_platform.h"

namespace testing_support {

class ReleasingClock final : public hosted::TimeBase {
 public:
  // Installs itself over the FakePlatform's clock for its lifetime.
  explicit ReleasingClock(VirtualTime& base);
  ~ReleasingClock() override;

  // `action` runs at the first wait that reaches `milliseconds` after now.
  void At(uint64_t milliseconds, std::function<void()> action);
  int Waits() const { return waits; }
  uint64_t ElapsedMilliseconds() const { return base.ElapsedMilliseconds() - startMilliseconds; }

  timespec WallClock() override { return base.WallClock(); }
  uint64_t MonotonicMicroseconds() override { return base.MonotonicMicroseconds(); }
  void Sleep(uint64_t microseconds) override;
  void WaitForInput(pollfd* descriptors, int count, uint64_t microseconds) override;

 private:
  void AfterWait();
  VirtualTime& base;
  uint64_t startMilliseconds;
  uint64_t actionAt = 0;
  std::function<void()> action;
  int waits = 0;
};

}  // namespace testing_support
