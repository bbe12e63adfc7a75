// The report of a host file that cannot be opened or read: the caller, both
// logs, the siren, exit code 0. Nothing when LastFileError is 0.
#pragma once
#include "support/counted_string.h"

void ReportUnexpectedError(const Text& info);
