// The words of a fatal I/O end: what failed, said where the sysop looks
// before the run ends with the failure's code.
#pragma once
#include <stdint.h>

#include "support/exit_chain.h"

// One line on the local screen, "Unable to read C:\KV\MSGS\KVMSG01.IDX:
// 31: General Failure!", also handed to the platform for when the screen
// cannot show it (platform/process.h, ReportEnd). No log is written here:
// the end may come in the middle of a log's entry, and on DOS a second
// log's entry there could take more stack than the program has.
void ReportFatalIoEnd(DosResult result, const FileOperation& failed);
