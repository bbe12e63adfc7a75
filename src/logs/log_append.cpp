#include "logs/log_append.h"

#include "platform/timing.h"
#include "share/shared_access.h"
#include "support/exit_chain.h"
#include "support/jitter.h"

namespace {
// The pause between two tries: 50 to 249 ms, a different length on each
// node, so that two nodes that took their share locks at the same moment
// (and so both let go) do not meet again in step.
uint16_t RetryPause() { return 50 + JitterBelow(200); }

bool HeldByOther(const SharedText& file, DosResult result) {
  return file.existingRefused && IsRetryable(result);
}

// The append, tried again after a pause while another node holds the log,
// until LogWaitSeconds have passed. Success or the last result.
DosResult AppendWaitingOutHolds(SharedText& file, const Text& name) {
  AssignShared(file, name);
  int32_t start = SecondsSinceMidnight();
  for (;;) {
    DosResult result = AppendText(file);
    if (!Failed(result)) return result;
    if (!HeldByOther(file, result) || TimedOut(start, LogWaitSeconds)) return result;
    WaitMilliseconds(RetryPause());
  }
}
}  // namespace

bool OpenLogForAppend(SharedText& file, const Text& name) {
  return !Failed(AppendWaitingOutHolds(file, name));
}

bool OpenFallbackLog(SharedText& file, const Text& name) {
  DosResult result = AppendWaitingOutHolds(file, name);
  if (Failed(result) && !HeldByOther(file, result)) FatalIoError(result, "open", name);
  return !Failed(result);
}
