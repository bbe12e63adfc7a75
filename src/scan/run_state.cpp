#include "scan/run_state.h"

ScanTotalsRecord ScanTotals;
ConferenceMarksRecord ConferenceMarks;
ScanChoice ScanSelection = ScanChoice::All;
bool ForceScan = false;
uint32_t CallerKey = 0;

void ClearRunState() {
  ScanTotals = ScanTotalsRecord{};
  ConferenceMarks = ConferenceMarksRecord{};
  ScanSelection = ScanChoice::All;
  ForceScan = false;
}
