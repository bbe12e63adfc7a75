#include "logs/log_append.h"

#include "platform/timing.h"
#include "share/io_errors.h"
#include "share/shared_access.h"
#include "support/exit_chain.h"

namespace {
// The append (which creates a missing file), then `retries` more, each
// after the retry pause when another node held the file. A log is never
// created over: that would cut what the other node wrote. 0 or the last
// result.
uint16_t AppendWithRetries(SharedText& file, const Text& name, uint8_t retries) {
  AssignShared(file, name);
  for (uint8_t attempt = 0;; ++attempt) {
    uint16_t result = AppendText(file);
    if (!IoFailed()) return 0;
    if (attempt == retries) return result;
    if (IsRetryable(result)) WaitMilliseconds(RetryPauseMilliseconds);
  }
}
}  // namespace

bool OpenLogForAppend(SharedText& file, const Text& name, uint8_t retries) {
  return AppendWithRetries(file, name, retries) == 0;
}

void OpenFallbackLog(SharedText& file, const Text& name) {
  if (uint16_t result = AppendWithRetries(file, name, 1)) FatalIoError(result);
}
