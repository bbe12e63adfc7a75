#include "run/program_main.h"

#include "host/door_info.h"
#include "host/local_mode.h"
#include "host/switches.h"
#include "logs/alert_log.h"
#include "logs/caller_log.h"
#include "run/information_request.h"
#include "run/run_scan.h"
#include "serial/port_open.h"
#include "share/io_errors.h"
#include "support/exit_chain.h"
#include "support/format.h"
#include "support/screen_writes.h"
#include "terminal/pause.h"
#include "terminal/screen.h"
#include "terminal/writer.h"

// The start-up steps in their order; later steps rely on earlier ones (the
// door file reader already asks for switches).
void ProgramMain() {
  AnswerInformationRequest();
  DetectVideo();
  BuildCommandLine();
  CheckLogSwitches();
  ComInit();
  StartScreenKit();
  StartTerminal();
  ReadDoorInfo();
  ResetPause();
  RunScan();
}

void StopProgramAsHungUp() { EndForLostCarrier(); }

void StopProgram(uint8_t exitCode) { EndProgram(exitCode); }

namespace {
// The fatal I/O end of a local console that failed, told in the alert log.
[[noreturn]] void EndForFailedConsole(const Text& failure, DosResult result) {
  WriteAlert(".    " + failure);
  WriteAlert(".    Error (" + IntToDecimal(CodeOf(result)) + ") " + IoErrorText(result));
  FatalIoError(result);
}
}  // namespace

void StopProgramForFailedScreen(DosResult result) {
  EndForFailedConsole("Unable to write to the local screen", result);
}

void LocalKeyboardFailed(DosResult result) {
  if (LocalModeRequested()) EndForFailedConsole("Unable to read the local keyboard", result);
}
