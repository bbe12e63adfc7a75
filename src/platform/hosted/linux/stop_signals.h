// The signals that stop a run: SIGHUP, SIGTERM and SIGINT. A handler only
// notes the signal; the run is stopped at the next platform call at which no
// file is open for writing, so a log entry being written is finished first
// and the program's exit steps run as on any other way out.
#pragma once

namespace hosted {

// Catches the three signals from now on (before the screen starts, so the
// screen library leaves them to us); `stop` ends the run for one of them.
void CatchStopSignals(void (*stop)(int signal));

// A signal waits to stop the run: a sleep ends early.
bool StopSignalWaiting();

// Stops the run when a signal waits and no file is open for writing.
void ActOnStopSignal();

}  // namespace hosted
