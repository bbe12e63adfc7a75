#include "support/program_records.h"

#include "host/door_info.h"
#include "host/switches.h"
#include "host/system_files.h"
#include "scan/conference_table.h"
#include "scan/run_state.h"
#include "share/io_errors.h"
#include "share/open_mode.h"
#include "share/shared_access.h"
#include "support/screen_writes.h"
#include "terminal/pause.h"
#include "terminal/status/status_texts.h"

namespace testing_support {

void ResetProgramRecords() {
  SetCommandLine("");
  ResetDoorInfo();
  ResetSystemFiles();
  ResetScanState();
  ResetConferenceTable();
  ResetPause();
  ClearStatusTexts();
  SetShareMode(ShareKind::ReadWrite);
  SetLastFileError(0);
  IoFailed();  // takes any pending I/O result and clears the check
  DetectVideo();
}

}  // namespace testing_support
