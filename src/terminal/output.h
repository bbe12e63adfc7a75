// Output to the caller: every character on the local console and, for a
// remote caller, to the port after a carrier check.
#pragma once
#include "support/comm_port.h"
#include "support/counted_string.h"

void WriteBoth(CommPort port, const Text& text);
// To the port only (the local console in a local run).
void WriteRemote(CommPort port, const Text& text);

// Start-up step: empties the status texts, opens the console, chains the
// terminal's exit step.
void StartTerminal();
