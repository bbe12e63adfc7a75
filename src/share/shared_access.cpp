// Shared file access: opens and record reads of the host's files retried
// every 500 ms for up to 10 seconds while another node holds them.
#include "share/shared_access.h"

#include "platform/dos_system.h"
#include "platform/timing.h"
#include "support/clock.h"
#include "support/exit_chain.h"

uint16_t LastFileError = 0;
// The default: read/write, compatibility sharing.
uint8_t OpenMode = 0x02;

namespace {

constexpr int16_t RetrySeconds = 10;
// The start of the current retry loop, a reading of SecondsSinceMidnight.
int32_t RetryStart = 0;

constexpr uint8_t ModesFromDos3[] = {0x20, 0x11, 0x02, 0x40, 0x41};
constexpr uint8_t ModesBeforeDos3[] = {0x00, 0x01, 0x02, 0x00, 0x01};

}  // namespace

bool IsRetryable(uint16_t result) { return result == 5 || result == 162 || result == 163; }

int32_t SecondsSinceMidnight() { return HundredthsOf(ReadClock()); }

// The whole seconds are cut toward zero, as the integer division does.
bool TimedOut(int32_t start, int16_t seconds) {
  if (SecondsSinceMidnight() < start) start -= SecondsPerDay * HundredthsPerSecond;
  int32_t elapsed = (SecondsSinceMidnight() - start) / HundredthsPerSecond;
  return elapsed >= seconds;
}

void SetShareMode(uint8_t kind) {
  if (kind >= sizeof ModesFromDos3) return;
  OpenMode = DosMajorVersion() >= 3 ? ModesFromDos3[kind] : ModesBeforeDos3[kind];
}

void SharedOpenRetry(RecordFile& file, uint16_t recordSize) {
  SetShareMode(3);
  RetryStart = SecondsSinceMidnight();
  do {
    LastFileError = OpenRecordFile(file, recordSize);
    if (IsRetryable(LastFileError)) WaitMilliseconds(RetryPauseMilliseconds);
  } while (IsRetryable(LastFileError) && !TimedOut(RetryStart, RetrySeconds));
  SetShareMode(2);
}

void SharedReadRetry(RecordFile& file, void* record) {
  RetryStart = SecondsSinceMidnight();
  for (;;) {
    LastFileError = ReadRecord(file, record);
    if (IsRetryable(LastFileError)) WaitMilliseconds(RetryPauseMilliseconds);
    bool timedOut = TimedOut(RetryStart, RetrySeconds);
    if (timedOut && LastFileError != 0) {
      uint16_t lastRead = ReadRecord(file, record);
      if (lastRead) FatalIoError(lastRead);
    }
    if (!IsRetryable(LastFileError) || timedOut) return;
  }
}
