// Opening a log for one append: the file is opened for appending (a
// missing one is created, never one that exists), and tried again while
// another node holds it.
#pragma once
#include <stdint.h>

#include "share/shared_text.h"
#include "support/counted_string.h"

// How long an append waits out other nodes' holds of a log. A node holds a
// log only for the moment of its own append, so on a network drive too,
// where an open with its sharing takes several round trips, a queue of
// nodes clears well within it; a log that stays held longer is held on
// purpose, and its entries go elsewhere without keeping the caller waiting
// as the ten seconds of the other shared files would.
constexpr int16_t LogWaitSeconds = 3;

// True when the named log is open for writing.
[[nodiscard]] bool OpenLogForAppend(SharedText& file, const Text& name);
// The last resort: true when it is open for writing; false when other
// nodes held it for the whole wait, and the entry goes nowhere. Any other
// failure ends the run as a fatal I/O error.
[[nodiscard]] bool OpenFallbackLog(SharedText& file, const Text& name);
