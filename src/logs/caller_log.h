// The host's caller log named by "/LOG=", or C:\PRIVATE.LOG.
#pragma once
#include "support/counted_string.h"

// Start-up step: insists on "/LOG=" or "/NOLOG", warns about "/CALLER".
void CheckLogSwitches();
// An entry in the caller log, or none when other nodes held both files for
// the whole wait (logs/log_append.h).
void WriteCallerLog(const Text& text);
