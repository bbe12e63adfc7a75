/*
 * Keeps the run's counters, marks, caller key and menu choice in file-local objects that change
 * only through the functions here. Readers go through const references bound to members of State,
 * so a reset assigns into State and the references stay good.
 */
#include "scan/run_state.h"

namespace {
// The counters and marks start at zero (so they take no room in the
// program file); the selection starts at 'A'.
struct ScanStateRecord {
  ScanTotalsRecord totals;
  ConferenceMarksRecord marks;
  uint32_t callerKey;
};
ScanStateRecord State;
ScanChoice Selection = ScanChoice::All;
}  // namespace

const ScanTotalsRecord& ScanTotals = State.totals;
const ConferenceMarksRecord& ConferenceMarks = State.marks;

ScanChoice ScanSelection() { return Selection; }
uint32_t CallerKey() { return State.callerKey; }

void ResetScanState() {
  State = ScanStateRecord{};
  Selection = ScanChoice::All;
}

void SetScanSelection(ScanChoice choice) { Selection = choice; }
void SetCallerKey(uint32_t key) { State.callerKey = key; }
void CountMessages(int32_t count) { State.totals.TotalMessages += count; }

// The conference scan first adds the entries from the first new one on, then takes the deleted
// off: 40 entries with 3 deleted arrive as +40 and -3, leaving 37.
void CountNewMessages(int32_t count, bool queued) {
  State.totals.TotalNew += count;
  if (queued) State.totals.NewQueued += count;
}

void CountMessagesFromCaller(uint16_t count) { State.totals.FromYou += count; }

// Marks are set, not counted, so a conference with several messages is listed once while the
// counter rises for each.
void CountMailToCaller(ConferenceNumber conference, bool old) {
  if (old) {
    State.marks.OldMailMark[conference] = 1;
    State.marks.AnyOldToYou = true;
    ++State.totals.OldToYou;
  } else {
    State.marks.NewMailMark[conference] = 1;
    State.marks.AnyNewToYou = true;
    ++State.totals.NewToYou;
  }
}
