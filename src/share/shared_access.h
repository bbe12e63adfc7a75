// Shared file access: every open and record read of a host file waits out
// other nodes' sharing and lock conflicts for up to 10 seconds.
#pragma once
#include <stdint.h>

#include "share/record_file.h"

// Another node holds the file or the record: worth another try.
bool IsRetryable(DosResult result);
// The pause between two tries of a file another node holds.
constexpr uint16_t RetryPauseMilliseconds = 500;
// The time of day in seconds with hundredths, held exactly as a count of
// hundredths since midnight.
int32_t SecondsSinceMidnight();
// True once at least `seconds` whole seconds have passed since `start` (a
// reading of SecondsSinceMidnight), across midnight too.
bool TimedOut(int32_t start, int16_t seconds);

// Opens a named record file for reading (deny none) with retry; the last
// attempt's result.
DosResult SharedOpenRetry(RecordFile& file, uint16_t recordSize);
// Reads the record at the current position with retry; the last attempt's
// result. A read still refused at the time-out is made once more, and a
// failure of that one ends the run (FatalIoError).
DosResult SharedReadRetry(RecordFile& file, void* record);
