// What stops a run from outside the program: the signals SIGHUP, SIGTERM
// and SIGINT, a local screen whose output has failed, and a local keyboard
// whose input has failed (which the program may also let go on). A handler only
// notes the signal and wakes every wait of the platform; the run is stopped
// at the next platform call at which no file is open for writing, so a log
// entry being written is finished first and the program's exit steps run as
// on any other way out.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"

namespace hosted {

// How the program answers each: `signal` and `failedOutput` end the run,
// `failedKeyboard` ends it or returns for the run to go on without keys.
struct RunStops {
  void (*signal)(int signal);
  void (*failedOutput)(DosResult result);
  void (*failedKeyboard)(DosResult result);
};

// Catches the three signals from now on (before the screen starts, so the
// screen library leaves them to us), answered as `stops` says. The signals
// interrupt the calls they come in (no restart).
void CatchStopSignals(const RunStops& stops);

// The local screen's output can take nothing more (the DOS error `result`):
// the run is stopped as for a signal.
void StopForFailedOutput(DosResult result);

// The local keyboard's input has failed (the DOS error `result`): the
// program is told as a signal is acted on, once.
void StopForFailedKeyboard(DosResult result);

// A signal waits to stop the run.
bool StopSignalWaiting();

// A descriptor that is readable once a signal waits to stop the run, for
// every wait of the platform to watch beside what it waits for; -1 while
// the run cannot be stopped (a file is open for writing, or the run is
// stopping already), when the wait goes on as if no signal had come.
int StopSignalDescriptor();

// Waits until `fd` has one of `events` (or an error or hang-up); false when
// a signal that can stop the run came first, or, once the run is stopping,
// when `fd` has not come within StoppingWaitMilliseconds.
bool WaitForDescriptor(int fd, short events);
constexpr int StoppingWaitMilliseconds = 100;

// The run is being stopped: its exit steps are running.
bool RunStopping();

// Acts on a signal, a failed output or a failed keyboard when one waits and
// no file is open for writing.
void ActOnStopSignal();

}  // namespace hosted
