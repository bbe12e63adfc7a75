// Output to the caller: every character on the local console and, for a
// remote caller, to the port after a carrier check.
#pragma once
#include "support/comm_port.h"
#include "support/counted_string.h"

// Ends the program (exit code 0, an empty local line) when DCD is low.
void CarrierCheck(CommPort port);
void WriteBoth(CommPort port, const Text& text);
// To the port only (the local console in a local run).
void WriteRemote(CommPort port, const Text& text);
void FlushInput(CommPort port);
// The same for a call that is being ended (the time-outs' message, the
// modem hang-up): a character that the line holds back for a second is
// queued behind the hold, and so is the rest, instead of waited for. They
// go out if the caller lets them, and are dropped with the line otherwise.
void WriteBothEnding(CommPort port, const Text& text);
void WriteRemoteEnding(CommPort port, const Text& text);

// The program's ordinary local text output (standard output), for messages
// the caller is not sent. Lines end in CR LF.
void WriteLocal(const Text& text);
void WriteLocalLine(const Text& text);

// Start-up step: empties the status texts, opens the console, chains the
// terminal's exit step.
void StartTerminal();
