// The host's caller log named by "/LOG=", or C:\PRIVATE.LOG.
#pragma once
#include "support/counted_string.h"

// Start-up step: insists on "/LOG=" or "/NOLOG", warns about "/CALLER".
void CheckLogSwitches();
void WriteCallerLog(const Text& text);
