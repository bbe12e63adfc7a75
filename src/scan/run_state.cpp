#include "scan/run_state.h"

ScanTotalsRecord ScanTotals;
ConferenceMarksRecord ConferenceMarks;
char ScanSelection = 'A';
bool ForceScan = false;
uint32_t CallerKey = 0;

void ClearRunState() {
  ScanTotals = ScanTotalsRecord{};
  ConferenceMarks = ConferenceMarksRecord{};
  ScanSelection = 'A';
  ForceScan = false;
}
