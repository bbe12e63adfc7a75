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
  int32_t now = SecondsSinceMidnight();
  if (now < start) start -= SecondsPerDay * HundredthsPerSecond;
  return (now - start) / HundredthsPerSecond >= seconds;
}

// The time of day is read only once an attempt asks for a retry: the ten
// seconds count from that first refusal, and an open or a read that
// succeeds at once reads no clock (on DOS a clock read is a DOS call).
DosResult SharedOpenRetry(RecordFile& file, uint16_t recordSize) {
  SetShareMode(ShareKind::ReadDenyNone);
  DosResult result = OpenRecordFile(file, recordSize);
  if (IsRetryable(result)) {
    int32_t start = SecondsSinceMidnight();
    do {
      WaitMilliseconds(RetryPauseMilliseconds);
    } while (!TimedOut(start, RetrySeconds) && IsRetryable(result = OpenRecordFile(file, recordSize)));
  }
  SetShareMode(ShareKind::ReadWrite);
  return result;
}

// After the ten seconds a failed read is tried once more, and a failure
// then ends the run.
DosResult SharedReadRetry(RecordFile& file, void* record) {
  DosResult result = ReadRecord(file, record);
  if (!IsRetryable(result)) return result;
  int32_t start = SecondsSinceMidnight();
  for (;;) {
    if (IsRetryable(result)) WaitMilliseconds(RetryPauseMilliseconds);
    bool timedOut = TimedOut(start, RetrySeconds);
    if (timedOut && Failed(result)) EndIfIoFailed(ReadRecord(file, record), "read", file.name);
    if (!IsRetryable(result) || timedOut) return result;
    result = ReadRecord(file, record);
  }
}
