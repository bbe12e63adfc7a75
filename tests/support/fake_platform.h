// The hosted platform under test: a virtual clock that waits advance at
// once, the process end turned into a C++ exception, recorded tones.
#pragma once
#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hosted/linux/clock.h"
#include "platform/hosted/pc/local_screen.h"
#include "platform/hosted/pc/speaker.h"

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
// clears the recorded tones, starts a blank local screen whose console bytes
// are captured, gives the keyboard only the keys the test types, and puts
// everything back when it goes.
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

  // Every byte of console output (ConsoleWrite and StandardOutputWrite),
  // in order.
  std::string& ConsoleBytes() { return consoleBytes; }
  // The virtual time of each of those bytes, in milliseconds from the start.
  std::vector<uint64_t>& ConsoleTimes() { return consoleTimes; }

  // The local screen's cells and cursor; columns and rows from 1.
  hosted::ScreenState& Screen() { return hosted::LocalScreen(); }
  uint8_t CharAt(int column, int row) { return Screen().cells[row - 1][column - 1].character; }
  uint8_t AttributeAt(int column, int row) { return Screen().cells[row - 1][column - 1].attribute; }
  std::string RowText(int row);  // the 80 characters of a row
  int CursorColumn() { return Screen().cursorColumn + 1; }
  int CursorRow() { return Screen().cursorRow + 1; }
  void SetCursor(int column, int row);

  // Keys at the local keyboard: a BIOS pair, or each character of a text
  // as an ordinary key.
  void TypeKey(uint8_t character, uint8_t scan);
  void TypeKeys(const std::string& characters);
  // Typed when the virtual clock reaches `milliseconds` from the start.
  void TypeKeysAt(uint64_t milliseconds, const std::string& characters);
  int KeysWaiting();

  // Runs `body`; the exit code when it ended the program, nothing when it
  // returned.
  static std::optional<int> RunUntilEnd(const std::function<void()>& body);

 private:
  VirtualTime clock;
  std::string consoleBytes;
  std::vector<uint64_t> consoleTimes;
};

}  // namespace testing_support
