// The program's ordinary local text output (standard output), for messages
// the caller is not sent. Lines end in CR LF.
#pragma once
#include "support/counted_string.h"

void WriteLocal(const Text& text);
void WriteLocalLine(const Text& text);

// Why the run ends, in one line (no CR LF), handed to the platform for when
// the local screen cannot show it (platform/process.h, ReportEnd). The
// screen's own lines are written as they stand.
void ReportEndLine(const Text& line);
