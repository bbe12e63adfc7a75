// Opening a log for one append: the file is opened for appending, or
// created when that fails.
#pragma once
#include <stdint.h>

#include "share/shared_text.h"
#include "support/counted_string.h"

// Appends (a missing file is created), then tries `createAttempts` plain
// creates; true when the file is open for writing.
bool OpenLogForAppend(SharedText& file, const Text& name, uint8_t createAttempts);
// The last resort: a file that can be neither appended to nor created ends
// the run as a fatal I/O error.
void OpenFallbackLog(SharedText& file, const Text& name);
