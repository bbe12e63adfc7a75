// What the caller reads after the scan: the statistics, the conferences
// with mail and the hints.
#pragma once
#include <stdint.h>

#include "support/counted_string.h"

// A count with its thousands commas, right-aligned in 8 characters; a
// longer count is shown in full, never cut.
Text StatisticsNumber(int32_t value);
void WriteStatistics();
// The mail lists and hints through the pause; false when the caller
// answered S at the "More" prompt, which ends the listing there.
bool WriteMailLists();
