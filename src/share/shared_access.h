// Shared file access: every open and record read of a host file waits out
// other nodes' sharing and lock conflicts for up to 10 seconds.
#pragma once
#include <stdint.h>

#include "share/record_file.h"

// The result of the latest shared-file attempt, 0 for success.
uint16_t LastFileError();
// A caller reports a failure that is no DOS error (255) through it too.
void SetLastFileError(uint16_t result);

bool IsRetryable(uint16_t result);
// The pause between two tries of a file another node holds.
constexpr uint16_t RetryPauseMilliseconds = 500;
// The time of day in seconds with hundredths, held exactly as a count of
// hundredths since midnight.
int32_t SecondsSinceMidnight();
// True once at least `seconds` whole seconds have passed since `start` (a
// reading of SecondsSinceMidnight), across midnight too.
bool TimedOut(int32_t start, int16_t seconds);

// Opens a named record file for reading (deny none) with retry.
void SharedOpenRetry(RecordFile& file, uint16_t recordSize);
// Reads the record at the current position with retry.
void SharedReadRetry(RecordFile& file, void* record);
