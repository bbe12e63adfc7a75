// The texts of the DOS error codes, and the I/O check that ends the run on a
// failed operation at start-up.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"
#include "support/counted_string.h"

// The code in decimal, ": " and the English text ("5: Access denied").
Text IoErrorText(DosResult result);

// Why the run ends: `what` failed with `result` ("Unable to find
// KVDOORS.DAT: 2: File not found"), handed to the platform for when the
// local screen cannot show it (support/local_output.h, ReportEndLine).
void ReportEndFailure(const Text& what, DosResult result);
// On a failed result: the five-line report, a beep, exit code 1; nothing
// on success.
void IoCheckOrHalt(DosResult result, const Text& context);
