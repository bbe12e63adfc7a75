/*
 * Puts the hosted platform into a known state for a test and detaches from it afterwards. The
 * constructor installs a virtual clock, a program-end handler that throws, and a console capture
 * that stores each byte with its time; the destructor replaces all three. RunUntilEnd catches what
 * the handler throws, so a program end inside its body becomes an exit code. Around that, a test
 * can type keys, set the command tail and environment, and look at the screen.
 */
#include "support/fake_platform.h"

#include "platform/hosted/dos/process_state.h"
#include "platform/hosted/pc/keyboard.h"
#include "platform/hosted/pc/video_adapter.h"
#include "support/exit_chain.h"
#include "support/program_records.h"

namespace testing_support {
namespace {
[[noreturn]] void ThrowProgramEnded(uint8_t exitCode) { throw ProgramEnded{exitCode}; }
// Console bytes after the fixture has gone are dropped; tests never draw on
// a terminal.
void DropConsoleByte(uint8_t) {}
}  // namespace

VirtualTime::VirtualTime(int year, int month, int day, int hours, int minutes, int seconds) {
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hours;
  local.tm_min = minutes;
  local.tm_sec = seconds;
  // A negative value lets mktime work out whether daylight saving applies.
  local.tm_isdst = -1;
  start = mktime(&local);
}

timespec VirtualTime::WallClock() {
  timespec now;
  // With 2,500,000 microseconds elapsed this gives start plus 2 seconds, and 500,000,000
  // nanoseconds below.
  now.tv_sec = start + static_cast<time_t>(elapsed / 1000000u);
  now.tv_nsec = static_cast<long>(elapsed % 1000000u) * 1000L;
  return now;
}

void VirtualTime::WaitForInput(pollfd* descriptors, int count, uint64_t microseconds) {
  // The zero timeout only asks: ready input returns with the clock unmoved, otherwise the whole
  // wait is added without sleeping.
  if (count > 0 && poll(descriptors, static_cast<nfds_t>(count), 0) > 0) return;
  elapsed += microseconds;
}

void VirtualTime::SetTimeOfDay(int hours, int minutes, int seconds) {
  timespec now = WallClock();
  tm local;
  localtime_r(&now.tv_sec, &local);
  long current = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
  long wanted = hours * 3600L + minutes * 60L + seconds;
  long forward = wanted - current;
  // An earlier time of day means tomorrow's: from 10:00:00 to 09:00:00 is -3600 + 86400 = 82800
  // seconds.
  if (forward < 0) forward += 86400;
  elapsed += static_cast<uint64_t>(forward) * 1000000u - (elapsed % 1000000u);
}

FakePlatform::FakePlatform() : clock(2026, 12, 22, 10, 0, 0) {
  hosted::UseTimeBase(&clock);
  hosted::SetEndHandler(ThrowProgramEnded);
  hosted::RecordedTones().clear();
  hosted::CaptureConsole([this](uint8_t byte) {
    consoleBytes.push_back(static_cast<char>(byte));
    consoleTimes.push_back(clock.ElapsedMilliseconds());
  });
  hosted::UseTypedKeysOnly();
  hosted::Adapter() = hosted::ColourVga;
  ClearExitChain();
  ResetProgramRecords();
}

FakePlatform::~FakePlatform() {
  hosted::UseTimeBase(nullptr);
  hosted::SetEndHandler(nullptr);
  // The capture set by the constructor holds this object and must not outlive it.
  hosted::CaptureConsole(DropConsoleByte);
  hosted::UseTypedKeysOnly();
  ClearExitChain();
}

std::string FakePlatform::RowText(int row) {
  std::string text;
  for (int column = 1; column <= hosted::ScreenColumns; ++column) text += static_cast<char>(CharAt(column, row));
  return text;
}

void FakePlatform::SetCursor(int column, int row) {
  Screen().cursorColumn = column - 1;
  Screen().cursorRow = row - 1;
}

void FakePlatform::TypeKey(uint8_t character, uint8_t scan) { hosted::TypeKey(hosted::KeyPair{character, scan}); }

void FakePlatform::TypeKeys(const std::string& characters) {
  for (char c : characters) TypeKey(static_cast<uint8_t>(c), 0);
}

void FakePlatform::TypeKeysAt(uint64_t milliseconds, const std::string& characters) {
  // Milliseconds become microseconds, and every character gets the same moment.
  for (char c : characters) hosted::TypeKeyAt(milliseconds * 1000, hosted::KeyPair{static_cast<uint8_t>(c), 0});
}

int FakePlatform::KeysWaiting() { return hosted::KeysWaiting(); }

void FakePlatform::SetCommandTail(const std::string& tail) {
  hosted::Process().commandTail = tail.substr(0, 127);
}

void FakePlatform::SetEnvironment(const std::vector<std::string>& entries) {
  hosted::Process().environment = entries;
}

std::optional<int> FakePlatform::RunUntilEnd(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramEnded& ended) {
    return ended.exitCode;
  }
  // No value means that the body returned by itself; exceptions of other types pass through.
  return std::nullopt;
}

}  // namespace testing_support
