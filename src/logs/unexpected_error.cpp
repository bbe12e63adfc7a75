#include "logs/unexpected_error.h"

#include "logs/alert_log.h"
#include "logs/caller_log.h"
#include "share/io_errors.h"
#include "support/door_record.h"
#include "support/exit_chain.h"
#include "support/format.h"
#include "support/sounds.h"
#include "terminal/writer.h"

void EndRunIfFailed(DosResult result, const char* info) {
  if (Failed(result)) EndRunForFailure(result, info);
}

void EndRunForFailure(DosResult result, const char* failure) {
  Text info = failure;
  Text errorText = IoErrorText(result);
  // The caller is told first: a log that can take no entry may end the run
  // as a fatal I/O error, and the caller still knows why the door stopped.
  CommPort port = CallerPort();
  WriteBoth(port, "\r\n\r\n\r\n");
  WriteBoth(port, "\a" "An unexpected error occurred during processing" "\r\n");
  WriteBoth(port, "Error type: " + errorText + "\r\n");
  WriteBoth(port, "Error Info: " + info + "\r\n");
  WriteBoth(port, "Sysop has been notified in the LOG file\r\n\r\n");
  WriteCallerLog(".    " + info);
  WriteCallerLog(".    Error " + errorText);
  WriteAlertError(info, result);
  AlertSiren();
  EndProgram(0);
}
