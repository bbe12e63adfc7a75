// Output to the caller: every character on the local console and, for a
// remote caller, to the port after a carrier check.
#pragma once
#include "support/comm_port.h"
#include "support/counted_string.h"
// WriteLocal and WriteLocalLine, for the files that still reach them here.
#include "terminal/local_output.h"

// Ends the program as a lost carrier does when DCD is low.
void CarrierCheck(CommPort port);
// The end of a lost carrier: an empty local line, then exit code 0.
[[noreturn]] void EndForLostCarrier();
void WriteBoth(CommPort port, const Text& text);
// To the port only (the local console in a local run).
void WriteRemote(CommPort port, const Text& text);
void FlushInput(CommPort port);

// Start-up step: empties the status texts, opens the console, chains the
// terminal's exit step.
void StartTerminal();
