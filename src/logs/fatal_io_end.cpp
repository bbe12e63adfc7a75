#include "logs/fatal_io_end.h"

#include "logs/alert_log.h"
#include "share/io_errors.h"
#include "support/local_output.h"

void ReportFatalIoEnd(DosResult result, const FileOperation& failed) {
  Text failure = "Unable to ";
  failure.Append(failed.operation).Append(" ").Append(failed.file);
  // On a line of its own: the screen may stand after a progress line.
  Text line = "\r\n";
  line.Append(failure).Append(": ").Append(IoErrorText(result));
  WriteLocalLine(line);
  ReportEndFailure(failure, result);
  if (!AlertEntryUnderWay()) WriteAlertError(failure, result);
}
