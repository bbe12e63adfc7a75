#include "platform/hosted/linux/stop_signals.h"

#include <signal.h>

#include "platform/hosted/dos/dos_handles.h"

namespace hosted {
namespace {
volatile sig_atomic_t waitingSignal = 0;
void (*stopRun)(int) = nullptr;
bool stopping = false;

void NoteSignal(int signal) {
  if (!waitingSignal) waitingSignal = signal;
}
}  // namespace

void CatchStopSignals(void (*stop)(int signal)) {
  stopRun = stop;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // sleeps and polls still end at once
  const int signals[] = {SIGHUP, SIGTERM, SIGINT};
  for (int signal : signals) sigaction(signal, &action, nullptr);
}

bool StopSignalWaiting() { return waitingSignal != 0 && !stopping; }

void ActOnStopSignal() {
  if (!StopSignalWaiting() || AnyFileOpenForWriting()) return;
  // The exit steps call the platform too: the run stops once.
  stopping = true;
  stopRun(waitingSignal);
}

}  // namespace hosted
