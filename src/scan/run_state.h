// The run's counters and marks: filled by the conference scan, shown by the
// run driver.
#pragma once
#include <stdint.h>

#include "scan/conference_number.h"

struct ScanTotalsRecord {
  int32_t TotalMessages;
  int32_t TotalNew;
  int32_t NewQueued;
  int32_t NewToYou;
  int32_t OldToYou;
  int32_t FromYou;
};

// Indexed by conference number 1 to 255 (entry 0 unused).
struct ConferenceMarksRecord {
  uint8_t NewMailMark[ConferenceMax + 1];
  uint8_t OldMailMark[ConferenceMax + 1];
  bool AnyNewToYou;
  bool AnyOldToYou;
};

// The caller's choice at the scan menu: the letter typed.
enum class ScanChoice : char { All = 'A', Queued = 'Q', Skip = 'S' };

// The run's record, written only by this module: read through the two
// records and the two functions, counted through the operations below.
extern const ScanTotalsRecord& ScanTotals;
extern const ConferenceMarksRecord& ConferenceMarks;
ScanChoice ScanSelection();
// The caller's name key, made once per run.
uint32_t CallerKey();

// Every counter to 0, no marks, selection 'A', no name key.
void ResetScanState();
void SetScanSelection(ScanChoice choice);
void SetCallerKey(uint32_t key);
void CountMessages(int32_t count);
// New messages (a negative count takes some off again), also counted as
// queued ones when the conference is queued.
void CountNewMessages(int32_t count, bool queued);
// `count` more messages from the caller.
void CountMessagesFromCaller(uint16_t count);
// One message to the caller in `conference`, old or new, and its mark.
void CountMailToCaller(ConferenceNumber conference, bool old);
