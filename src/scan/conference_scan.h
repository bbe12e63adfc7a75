// The scan of one conference's message base for the run's counters.
#pragma once
#include <stdint.h>

#include "scan/conference_number.h"

// The next ScanConference writes the progress label again.
void RestartProgressLabel();

// Counts new messages, messages from the caller and, through the pointer
// file, new and old mail to the caller; writes the progress number.
void ScanConference(ConferenceNumber conference);
// Adds the conference's index entries to TotalMessages; no output.
void CountConference(ConferenceNumber conference);
