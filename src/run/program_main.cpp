/*
 * Brings the program up one subsystem at a time and hands over to the scan, which ends the process
 * itself. The remaining functions translate stop requests into the program's exit routines.
 */
#include "run/program_main.h"

#include "host/door_info.h"
#include "host/local_mode.h"
#include "host/switches.h"
#include "logs/caller_log.h"
#include "logs/fatal_io_end.h"
#include "run/information_request.h"
#include "run/run_scan.h"
#include "serial/port_open.h"
#include "support/exit_chain.h"
#include "support/screen_writes.h"
#include "terminal/pause.h"
#include "terminal/screen.h"
#include "terminal/writer.h"

// The start-up steps in their order; later steps rely on earlier ones (the
// door file reader already asks for switches).
void ProgramMain() {
  // Comes first so that a fatal I/O error in a later step already has its report routine.
  SetFatalIoReport(ReportFatalIoEnd);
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

void StopProgramForFailedScreen(DosResult result) {
  FatalIoError(result, "write to", "the local screen");
}

void LocalKeyboardFailed(DosResult result) {
  // Without local mode this simply returns.
  if (LocalModeRequested()) FatalIoError(result, "read", "the local keyboard");
}
