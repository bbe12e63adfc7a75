// Shared file access: opens and record reads of the host's files retried
// every 500 ms for up to 10 seconds while another node holds them.
#include "share/shared_access.h"

#include "platform/dos_system.h"
#include "platform/timing.h"
#include "support/exit_chain.h"

uint16_t LastFileError = 0;
// The default: read/write, compatibility sharing.
uint8_t OpenMode = 0x02;

namespace {

constexpr int16_t RetrySeconds = 10;
constexpr int32_t SecondsPerDay = 86400;

// The start of the current retry loop, in seconds since midnight.
double RetryStart = 0;

constexpr uint8_t ModesFromDos3[] = {0x20, 0x11, 0x02, 0x40, 0x41};
constexpr uint8_t ModesBeforeDos3[] = {0x00, 0x01, 0x02, 0x00, 0x01};

}  // namespace

bool IsRetryable(uint16_t result) { return result == 5 || result == 162 || result == 163; }

double SecondsSinceMidnight() {
  uint8_t hours, minutes, seconds, hundredths;
  DosGetTime(hours, minutes, seconds, hundredths);
  return hours * 3600.0 + minutes * 60.0 + seconds + hundredths / 100.0;
}

bool TimedOut(double start, int16_t seconds) {
  if (SecondsSinceMidnight() < start) start -= SecondsPerDay;
  int32_t elapsed = static_cast<int32_t>(SecondsSinceMidnight() - start);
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
