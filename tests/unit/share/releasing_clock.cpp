/*
 * Passes each wait on to the base clock, counts it and, after the first wait that reaches the set
 * moment, runs the pending action.
 */
#include "unit/share/releasing_clock.h"

namespace testing_support {

ReleasingClock::ReleasingClock(VirtualTime& base)
    : base(base), startMilliseconds(base.ElapsedMilliseconds()) {
  hosted::UseTimeBase(this);
}

ReleasingClock::~ReleasingClock() { hosted::UseTimeBase(&base); }

void ReleasingClock::At(uint64_t milliseconds, std::function<void()> due) {
  actionAt = ElapsedMilliseconds() + milliseconds;
  action = std::move(due);
}

void ReleasingClock::Sleep(uint64_t microseconds) {
  base.Sleep(microseconds);
  AfterWait();
}

void ReleasingClock::WaitForInput(pollfd* descriptors, int count, uint64_t microseconds) {
  base.WaitForInput(descriptors, count, microseconds);
  AfterWait();
}

void ReleasingClock::AfterWait() {
  ++waits;
  if (action && ElapsedMilliseconds() >= actionAt) {
    // Moved out and cleared before the call, so the action runs once even if it waits itself, and
    // it may set a new one through At.
    auto due = std::move(action);
    action = nullptr;
    due();
  }
}

}  // namespace testing_support
