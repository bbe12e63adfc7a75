// The hosted platform under test: a virtual clock that waits advance at
// once, the process end turned into a C++ exception, recorded tones.
#pragma once
#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hosted/clock.h"
#include "platform/hosted/speaker.h"

namespace testing_support {

// Thrown by the process end while a FakePlatform is alive.
struct ProgramEnded {
  uint8_t exitCode;
};

class VirtualTime final : public hosted::TimeBase {
 public:
  // Starts at the given local date and time.
  VirtualTime(int year, int month, int day, int hours, int minutes, int seconds);
  timespec WallClock() override;
  uint64_t MonotonicMicroseconds() override { return elapsed; }
  void Sleep(uint64_t microseconds) override { elapsed += microseconds; }
  void WaitForInput(pollfd* descriptors, int count, uint64_t microseconds) override;
  void Advance(uint64_t microseconds) { elapsed += microseconds; }
  // Moves the local time of day to hh:mm:ss of the same day, forward only.
  void SetTimeOfDay(int hours, int minutes, int seconds);
  uint64_t ElapsedMilliseconds() const { return elapsed / 1000; }

 private:
  time_t start;
  uint64_t elapsed = 0;
};

// One per test: installs the virtual clock and the throwing process end,
// clears the recorded tones, and puts everything back when it goes.
class FakePlatform {
 public:
  FakePlatform();
  ~FakePlatform();
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  VirtualTime& Clock() { return clock; }
  std::vector<hosted::Tone>& Tones() { return hosted::RecordedTones(); }

  // The command tail and environment the program sees.
  void SetCommandTail(const std::string& tail);
  void SetEnvironment(const std::vector<std::string>& entries);

  // Runs `body`; the exit code when it ended the program, nothing when it
  // returned.
  static std::optional<int> RunUntilEnd(const std::function<void()>& body);

 private:
  VirtualTime clock;
};

}  // namespace testing_support
