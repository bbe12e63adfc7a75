// Opening a log for one append: the file is opened for appending (a
// missing one is created), and tried again when another node holds it.
#pragma once
#include <stdint.h>

#include "share/shared_text.h"
#include "support/counted_string.h"

// Appends, then tries `retries` more appends; true when the file is open
// for writing.
bool OpenLogForAppend(SharedText& file, const Text& name, uint8_t retries);
// The last resort, with one more try: a file that cannot be opened for
// appending ends the run as a fatal I/O error.
void OpenFallbackLog(SharedText& file, const Text& name);
