// Local mode: a door-information file for a sysop at the console.
#include "host/local_mode.h"

#include "host/door_file_lines.h"
#include "host/switches.h"
#include "host/system_files.h"
#include "share/io_errors.h"
#include "share/shared_text.h"
#include "support/environment.h"
#include "support/format.h"
#include "support/local_output.h"
#include "terminal/keys/time_limits.h"

namespace {

SharedText LocalDoorFile;

Text LocalDoorLine(const DoorFileLine& line) {
  switch (line.localSource) {
    case LocalLineSource::SwitchNumber: {
      Text value = SwitchValue(line.localText);
      // ParseDoorNumber refuses an empty line, so a missing switch is written as a number to spare
      // the reader a problem report.
      return value.Empty() ? Text("0") : value;
    }
    case LocalLineSource::SwitchFlag:
      return SwitchPresent(line.localText) ? "TRUE" : "FALSE";
    case LocalLineSource::SystemPath:
      return FindSystemPath();
    case LocalLineSource::SecondsOfDay:
      return IntToDecimal(SecondsOfDay());
    default:
      return line.localText;
  }
}

}  // namespace

// SwitchPresent wants a space, a switch character or the end of the line after "/L", so "/LOG="
// alone does not turn local mode on.
bool LocalModeRequested() { return EnvironmentValue("QJ") == "ZAP" && SwitchPresent("/L"); }

void WriteLocalDoorFile(const Text& fileName) {
  WriteLocalLine("<<<<<     Running this program locally     >>>>>");
  AssignShared(LocalDoorFile, fileName);
  IoCheckOrHalt(CreateText(LocalDoorFile), "Unable to create the file " + fileName);
  // ReadDoorInfo walks the same table, so its row order is the line order on both sides and a
  // moved row changes writer and reader together.
  for (const DoorFileLine& line : DoorFileLines) WriteTextLine(LocalDoorFile, LocalDoorLine(line));
  CloseText(LocalDoorFile);
}
