// The "More" pause every 23 lines.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"
#include "support/counted_string.h"

// The pause's record, written only here: the lines counted since the last
// pause, the page length, and the caller's N (non-stop) and S (stop).
struct PauseRecord {
  uint8_t LinesShown;
  uint8_t PageLength;
  bool NonStop;
  bool StopRequested;
};
extern const PauseRecord& PauseState;

// Start-up step: no lines counted, a page of 23, neither N nor S.
void ResetPause();
// Output that went out without WriteCounted fills `lines` of the page.
void SetLinesShown(uint8_t lines);
void WriteCounted(CommPort port, const Text& text);
void PauseMore();
