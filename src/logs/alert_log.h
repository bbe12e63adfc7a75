// The sysop's alert log: HEYSYSOP.LOG in the data directory, or ALERT.LOG in
// the current directory, under one header line per run; no entry when other
// nodes held both for the whole wait (logs/log_append.h).
#pragma once
#include "platform/dos_result.h"
#include "support/counted_string.h"

void WriteAlert(const Text& text);

// True from the start of an alert entry until its log is closed again;
// still true after a fatal end that came in between.
[[nodiscard]] bool AlertEntryUnderWay();

// An entry of two lines: ".    " and `info`, then the error of `result`
// ("Error (5) 5: Access denied").
void WriteAlertError(const Text& info, DosResult result);
