// The words of a fatal I/O end: what failed, said where the sysop looks
// before the run ends with the failure's code.
#pragma once
#include <stdint.h>

#include "support/exit_chain.h"

// One line on the local screen, "Unable to read C:\KV\MSGS\KVMSG01.IDX:
// 31: General Failure!", also handed to the platform for when the screen
// cannot show it (platform/process.h, ReportEnd); then the same failure in
// the alert log ("Unable to read C:\KV\MSGS\KVMSG01.IDX" and its error),
// unless the end came while the alert log's own entry was being made.
void ReportFatalIoEnd(DosResult result, const FileOperation& failed);
