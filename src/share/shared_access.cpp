// Shared file access: opens and record reads of the host's files retried
// every 500 ms for up to 10 seconds while another node holds them.
#include "share/shared_access.h"

#include "platform/timing.h"
#include "share/open_mode.h"
#include "support/clock.h"
#include "support/exit_chain.h"

namespace {

constexpr int16_t RetrySeconds = 10;
// The start of the current retry loop, a reading of SecondsSinceMidnight.
int32_t RetryStart = 0;
// The result of the latest attempt.
uint16_t LastResult = 0;

}  // namespace

bool IsRetryable(uint16_t result) { return result == 5 || result == 162 || result == 163; }

int32_t SecondsSinceMidnight() { return HundredthsOf(ReadClock()); }

// The whole seconds are cut toward zero, as the integer division does.
bool TimedOut(int32_t start, int16_t seconds) {
  if (SecondsSinceMidnight() < start) start -= SecondsPerDay * HundredthsPerSecond;
  int32_t elapsed = (SecondsSinceMidnight() - start) / HundredthsPerSecond;
  return elapsed >= seconds;
}

uint16_t LastFileError() { return LastResult; }

void SetLastFileError(uint16_t result) { LastResult = result; }

void SharedOpenRetry(RecordFile& file, uint16_t recordSize) {
  SetShareMode(ShareKind::ReadDenyNone);
  RetryStart = SecondsSinceMidnight();
  do {
    LastResult = OpenRecordFile(file, recordSize);
    if (IsRetryable(LastResult)) WaitMilliseconds(RetryPauseMilliseconds);
  } while (IsRetryable(LastResult) && !TimedOut(RetryStart, RetrySeconds));
  SetShareMode(ShareKind::ReadWrite);
}

void SharedReadRetry(RecordFile& file, void* record) {
  RetryStart = SecondsSinceMidnight();
  for (;;) {
    LastResult = ReadRecord(file, record);
    if (IsRetryable(LastResult)) WaitMilliseconds(RetryPauseMilliseconds);
    bool timedOut = TimedOut(RetryStart, RetrySeconds);
    if (timedOut && LastResult != 0) {
      uint16_t lastRead = ReadRecord(file, record);
      if (lastRead) FatalIoError(lastRead);
    }
    if (!IsRetryable(LastResult) || timedOut) return;
  }
}
