// Writing to the caller. Every character goes to the local console and, for
// a remote caller, to the port once the one before it has left; and every
// character written can end the call: a lost carrier ends the program, a
// caller out of time or holding the line (XOFF, a flow-control line kept
// low, a far end that takes nothing) past the inactivity limit is sent the
// ending message and hung up.
#pragma once
#include "support/comm_port.h"
#include "support/counted_string.h"

void WriteBoth(CommPort port, const Text& text);
// To the port only (the local console in a local run).
void WriteRemote(CommPort port, const Text& text);

// The writers of a call that is being ended (the time-outs' message, the
// modem hang-up): a character that the line holds back for a second is
// queued behind the hold, and so is the rest, instead of waited for. They
// go out if the caller lets them, and are dropped with the line otherwise.
void WriteBothEnding(CommPort port, const Text& text);
void WriteRemoteEnding(CommPort port, const Text& text);

// Start-up step: empties the status texts, opens the console, chains the
// terminal's exit step.
void StartTerminal();

// The caller's line as the writers watch it. CarrierCheck ends the program
// as a lost carrier does when DCD is low.
void CarrierCheck(CommPort port);
// The end of a lost carrier: an empty local line, then exit code 0.
[[noreturn]] void EndForLostCarrier();
// Empties the local type-ahead and, for a remote caller, the receive ring.
void FlushInput(CommPort port);

// The time-outs, as a key wait raises them and a held line too: the
// out-of-time message when no time is left, the logged-off message, each
// followed by the modem hang-up.
void EndCallIfOutOfTime(CommPort port);
[[noreturn]] void LogOffInactiveCaller(CommPort port);

// The modem hang-up: the escape to command mode, ATH, then the port closed
// with the line dropped, and the end of the program. None of it is shown
// locally.
[[noreturn]] void HangUp(CommPort port);
