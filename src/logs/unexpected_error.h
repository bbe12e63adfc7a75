// The end of a run whose host file cannot be opened or read, or that meets
// another failure it cannot go on from: the report to the caller, in both
// logs, the siren, exit code 0. The one place where a failed result ends
// the run once the door file is read.
#pragma once
#include "platform/dos_result.h"
#include "support/counted_string.h"

// The report with `info` and the code of `result` when it failed; nothing
// when it succeeded (the report's text is made only for a failure).
void EndRunIfFailed(DosResult result, const char* info);
// The report with `info` and the code of the failure `result`.
[[noreturn]] void EndRunForFailure(DosResult result, const char* info);
