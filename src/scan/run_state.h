// The run's counters and marks: filled by the conference scan, shown by the
// run driver.
#pragma once
#include <stdint.h>

constexpr uint16_t ConferenceMax = 255;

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

extern ScanTotalsRecord ScanTotals;
extern ConferenceMarksRecord ConferenceMarks;
// The caller's choice at the scan menu: the letter typed.
enum class ScanChoice : char { All = 'A', Queued = 'Q', Skip = 'S' };
extern ScanChoice ScanSelection;
extern bool ForceScan;
// The caller's name key, made once per run.
extern uint32_t CallerKey;

// Every counter to 0, no marks, selection 'A'.
void ClearRunState();
