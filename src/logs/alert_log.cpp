/*
 * Appends warnings for the sysop, opening and closing the log around each line so that it is not
 * held between entries. WriteAlertError makes two WriteAlert calls, and each of them chooses its
 * target afresh, so the lines of one run can land in different files. The header goes to whichever
 * file opens first, and FirstAlert stays set until one does.
 */
#include "logs/alert_log.h"

#include "host/system_files.h"
#include "logs/log_append.h"
#include "share/io_errors.h"
#include "support/door_record.h"
#include "support/format.h"

namespace {
bool FirstAlert = true;
// ReportFatalIoEnd asks for this flag so that a failure inside an alert does not start another
// alert.
bool AlertUnderWay = false;
SharedText AlertFile;

Text HeaderLine() {
  return "    " + AsciiUpperCase(DoorInfo.CallerName) + " issued warning on " + DateStamp() +
         " at " + TimeStamp() + " ( " + IntToDecimal(DoorInfo.BaudRate) + " baud )";
}

enum class AlertTarget : uint8_t { SysopLog, Fallback, None };

// HEYSYSOP.LOG in the data directory when the system files can be read and
// the file opened or created; otherwise ALERT.LOG here; None when other
// nodes held that too.
AlertTarget OpenAlertFile() {
  if (FirstAlert && SystemFiles.SystemPath.Empty()) SetSystemPath(FindSystemPath());
  // The data directory is known only from the node record, so the system files must load before
  // HEYSYSOP.LOG can be named.
  bool loaded = SystemFiles.SystemFilesLoaded || !Failed(LoadSystemFiles(SystemFiles.SystemPath));
  if (loaded && OpenLogForAppend(AlertFile, SystemFiles.DataPath + "HEYSYSOP.LOG"))
    return AlertTarget::SysopLog;
  return OpenFallbackLog(AlertFile, "ALERT.LOG") ? AlertTarget::Fallback : AlertTarget::None;
}

void WriteAlertLine(const Text& line) {
  AlertTarget target = OpenAlertFile();
  if (target == AlertTarget::None) return;
  bool toSysopLog = target == AlertTarget::SysopLog;
  if (FirstAlert) {
    FirstAlert = false;
    WriteTextLine(AlertFile, HeaderLine());
  }
  WriteTextLine(AlertFile, toSysopLog ? "    " + line : line);
  CloseText(AlertFile);
}
}  // namespace

void WriteAlert(const Text& text) {
  AlertUnderWay = true;
  WriteAlertLine("  " + text);
  AlertUnderWay = false;
}

bool AlertEntryUnderWay() { return AlertUnderWay; }

void WriteAlertError(const Text& info, DosResult result) {
  WriteAlert(".    " + info);
  WriteAlert(".    Error (" + IntToDecimal(CodeOf(result)) + ") " + IoErrorText(result));
}
