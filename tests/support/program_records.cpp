/*
 * Chains the reset calls of the program's modules, so that one call brings their global state to a
 * known start before a test sets up its own.
 */
#include "support/program_records.h"

#include "host/door_info.h"
#include "host/switches.h"
#include "host/system_files.h"
#include "scan/conference_table.h"
#include "scan/run_state.h"
#include "share/open_mode.h"
#include "support/exit_chain.h"
#include "support/screen_writes.h"
#include "terminal/pause.h"
#include "terminal/status/status_lines.h"
#include "terminal/status/status_texts.h"
#include "terminal/writer.h"

namespace testing_support {

void ResetProgramRecords() {
  // These resets take no value, but the command line, share mode and fatal I/O report need theirs
  // passed in.
  SetCommandLine("");
  ResetDoorInfo();
  ResetSystemFiles();
  ResetScanState();
  ResetConferenceTable();
  ResetPause();
  ClearStatusTexts();
  ForgetStatusRows();
  NoteCallersKey();
  SetShareMode(ShareKind::ReadWrite);
  DetectVideo();
  SetFatalIoReport(nullptr);
}

}  // namespace testing_support
