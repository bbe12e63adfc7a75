// Shared file access: opens and record reads of the host's files retried
// every 500 ms for up to 10 seconds while another node holds them.
#include "share/shared_access.h"

#include "platform/timing.h"
#include "share/open_mode.h"
#include "support/clock.h"
#include "support/exit_chain.h"

namespace {

constexpr int16_t RetrySeconds = 10;

}  // namespace

bool IsRetryable(DosResult result) {
  return result == DosResult::AccessDenied || result == DosResult::HardwareFailure ||
         result == DosResult::NetworkLock;
}

int32_t SecondsSinceMidnight() { return HundredthsOf(ReadClock()); }

// The whole seconds are cut toward zero, as the integer division does.
bool TimedOut(int32_t start, int16_t seconds) {
  if (SecondsSinceMidnight() < start) start -= SecondsPerDay * HundredthsPerSecond;
  int32_t elapsed = (SecondsSinceMidnight() - start) / HundredthsPerSecond;
  return elapsed >= seconds;
}

DosResult SharedOpenRetry(RecordFile& file, uint16_t recordSize) {
  SetShareMode(ShareKind::ReadDenyNone);
  int32_t start = SecondsSinceMidnight();
  DosResult result;
  do {
    result = OpenRecordFile(file, recordSize);
    if (IsRetryable(result)) WaitMilliseconds(RetryPauseMilliseconds);
  } while (IsRetryable(result) && !TimedOut(start, RetrySeconds));
  SetShareMode(ShareKind::ReadWrite);
  return result;
}

DosResult SharedReadRetry(RecordFile& file, void* record) {
  int32_t start = SecondsSinceMidnight();
  for (;;) {
    DosResult result = ReadRecord(file, record);
    if (IsRetryable(result)) WaitMilliseconds(RetryPauseMilliseconds);
    bool timedOut = TimedOut(start, RetrySeconds);
    if (timedOut && Failed(result)) EndIfIoFailed(ReadRecord(file, record), "read", file.name);
    if (!IsRetryable(result) || timedOut) return result;
  }
}
