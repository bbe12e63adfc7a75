// Local mode: a door-information file for a sysop at the console.
#include "host/local_mode.h"

#include "host/door_info.h"
#include "host/switches.h"
#include "host/system_files.h"
#include "logs/io_errors.h"
#include "share/shared_text.h"
#include "support/environment.h"
#include "support/format.h"
#include "terminal/time_of_day.h"
#include "terminal/output.h"

namespace {

SharedText LocalDoorFile;

// The lines of the local door file; the empty ones are filled in by
// LocalDoorLine. The phone number and the town are made up.
const char* const FixedLines[] = {
    "",      "Sysop", "Sysop", "Sysop", "0", "0", "255", "999", "",    "",
    "999",   "0",     "0",     "255",   "",  "0", "",    "",    "",    "19200",
    "FALSE", "1",     "1",     "1",     "2", "3", "4",   "5",   "6",   "7",
    "(555) 014-2368", "Fernhollow Bridge",
};

const char* Flag(const char* name) { return SwitchPresent(name) ? "TRUE" : "FALSE"; }

Text LocalDoorLine(uint8_t number) {
  switch (number) {
    case 1: {
      Text position = SwitchValue("/POS");
      return position.Empty() ? Text("0") : position;
    }
    case 9:
      return FindSystemPath();
    case 10:
      return Flag("/ANSI");
    case 15:
      return IntToDecimal(SecondsOfDay());
    case 17:
      return Flag("/SYSOP");
    case 18:
      return Flag("/FRONTEND");
    case 19:
      return Flag("/DTELOCK");
    default:
      return FixedLines[number - 1];
  }
}

}  // namespace

bool LocalModeRequested() { return EnvironmentValue("QJ") == "ZAP" && SwitchPresent("/L"); }

void WriteLocalDoorFile() {
  WriteLocalLine("<<<<<     Running this program locally     >>>>>");
  AssignShared(LocalDoorFile, DoorFileName);
  CreateText(LocalDoorFile);
  IoCheckOrHalt("Unable to create the file " + DoorFileName);
  for (uint8_t number = 1; number <= sizeof FixedLines / sizeof FixedLines[0]; ++number)
    WriteTextLine(LocalDoorFile, LocalDoorLine(number));
  CloseText(LocalDoorFile);
}
