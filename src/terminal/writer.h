// Writing to the caller. Every character goes to the local console and, for
// a remote caller, to the port once the one before it has left; and every
// character written can end the call: a lost carrier ends the program, and
// a caller who holds the line (XOFF, a flow-control line kept low, a far
// end that takes nothing) is sent the ending message and hung up when out
// of time, or once the held waits since the caller's last key add up to
// the inactivity limit. A character that leaves within a quarter of a
// second was only paced by the line, and such waits never end a call.
#pragma once
#include "support/comm_port.h"
#include "support/counted_string.h"

void WriteBoth(CommPort port, const Text& text);
// To the port only (the local console in a local run).
void WriteRemote(CommPort port, const Text& text);

// The writers of a call that is being ended (the time-outs' message, the
// modem hang-up): a character that the line holds back (a quarter of a
// second) is queued behind the hold, and so is the rest, instead of
// waited for. They
// go out if the caller lets them, and are dropped with the line otherwise.
void WriteBothEnding(CommPort port, const Text& text);
void WriteRemoteEnding(CommPort port, const Text& text);

// Start-up step: empties the status texts, opens the console, chains the
// terminal's exit step.
void StartTerminal();

// A key from the caller: the held waits are counted afresh from here.
void NoteCallersKey();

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
// locally. What the line holds back a quarter of a second is dropped with
// it.
[[noreturn]] void HangUp(CommPort port);

// The end of a run that leaves the caller online: the port closed with the
// line kept, once everything written has gone. The wait is a writer's,
// and meets the same limits: a caller who holds the line at the end is
// still logged off, or hung up on when out of time. A port that is not
// open (the run ended before it was) is left alone.
void CloseKeepingLine(CommPort port);
