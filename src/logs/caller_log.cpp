/*
 * Settles at start-up which caller log the switches name, then appends entries to it.
 * CheckLogSwitches must run before the first WriteCallerLog, since it stores the name that the
 * appends use. An entry that cannot go to the named log goes to the fallback file, and is dropped
 * when other nodes hold that too.
 */
#include "logs/caller_log.h"

#include "host/switches.h"
#include "logs/log_append.h"
#include "platform/timing.h"
#include "support/exit_chain.h"
#include "support/local_keyboard.h"
#include "support/local_output.h"
#include "support/sounds.h"

namespace {
CountedString<128> LogFileName;
SharedText CallerLogFile;

void WarnAboutCallerSwitch() {
  WriteLocalLine("");
  WriteLocalLine("/CALLER keyword is no longer valid!");
  WriteLocalLine("/CALLER keyword should be changed to /LOG=");
  WriteLocalLine("See the README.LOG file included...");
  WriteLocalLine("");
  RepeatSweep(350, 550, 75, 3, false);
  WaitMilliseconds(5000);
}

[[noreturn]] void StopForMissingLog() {
  WriteLocalLine("");
  WriteLocalLine("/LOG= keyword is missing (or has embedded spaces) !");
  WriteLocalLine("");
  WriteLocalLine("/LOG= must be used to specify the full drive:\\path\\log");
  WriteLocalLine("of the log file to be used! See the README.LOG file included...");
  WriteLocalLine("");
  WriteLocalLine("For example: /LOG=C:\\KV\\WORK\\CALLERS.LOG");
  WriteLocalLine("");
  ReportEndLine("/LOG= keyword is missing (or has embedded spaces) !");
  RepeatSweep(450, 550, 75, 3, false);
  PauseOrKey(32000);
  EndProgram(0);
}
}  // namespace

void CheckLogSwitches() {
  if (SwitchPresent("/CALLER") || SwitchPresent("/CALLERS")) WarnAboutCallerSwitch();
  Text value = SwitchValue("/LOG");
  // A space after the equals sign also makes the value empty, so "/LOG= C:\X.LOG" ends the run
  // here unless "/NOLOG" is given.
  if (value.Empty() && !SwitchPresent("/NOLOG")) StopForMissingLog();
  LogFileName = value;
}

void WriteCallerLog(const Text& text) {
  if (SwitchPresent("/NOLOG")) return;
  bool toNamedLog = OpenLogForAppend(CallerLogFile, LogFileName);
  if (!toNamedLog && !OpenFallbackLog(CallerLogFile, "C:\\PRIVATE.LOG")) return;
  // The indent belongs to the named log; the fallback file gets the bare text.
  WriteTextLine(CallerLogFile, toNamedLog ? "        " + text : text);
  CloseText(CallerLogFile);
}
