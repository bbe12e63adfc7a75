#include "logs/alert_log.h"

#include "host/system_files.h"
#include "logs/log_append.h"
#include "support/door_record.h"
#include "support/format.h"

namespace {
bool FirstAlert = true;
SharedText AlertFile;

Text HeaderLine() {
  return "    " + AsciiUpperCase(DoorInfo.CallerName) + " issued warning on " + DateStamp() +
         " at " + TimeStamp() + " ( " + IntToDecimal(DoorInfo.BaudRate) + " baud )";
}

// HEYSYSOP.LOG in the data directory when the system files can be read and
// the file opened or created (twice); otherwise ALERT.LOG here.
bool OpenAlertFile() {
  if (FirstAlert && SystemFiles.SystemPath.Empty()) SetSystemPath(FindSystemPath());
  if (!SystemFiles.SystemFilesLoaded) LoadSystemFiles(SystemFiles.SystemPath);
  if (SystemFiles.SystemFilesLoaded && OpenLogForAppend(AlertFile, SystemFiles.DataPath + "HEYSYSOP.LOG", 2))
    return true;
  OpenFallbackLog(AlertFile, "ALERT.LOG");
  return false;
}
}  // namespace

void WriteAlert(const Text& text) {
  Text line = "  " + text;
  bool toSysopLog = OpenAlertFile();
  if (FirstAlert) {
    FirstAlert = false;
    WriteTextLine(AlertFile, HeaderLine());
  }
  WriteTextLine(AlertFile, toSysopLog ? "    " + line : line);
  CloseText(AlertFile);
}
