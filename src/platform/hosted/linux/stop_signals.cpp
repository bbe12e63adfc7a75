#include "platform/hosted/linux/stop_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "platform/hosted/dos/dos_handles.h"

namespace hosted {
namespace {
volatile sig_atomic_t waitingSignal = 0;
RunStops answers{};
DosResult failedOutput = DosResult::Success;
DosResult failedKeyboard = DosResult::Success;
bool stopping = false;
// The handler writes a byte to the pipe, so a wait that watches its read
// end wakes even when the signal came just before the wait began.
int wakePipe[2] = {-1, -1};

void NoteSignal(int signal) {
  int savedErrno = errno;
  if (!waitingSignal) waitingSignal = signal;
  if (wakePipe[1] >= 0) (void)!write(wakePipe[1], "", 1);
  errno = savedErrno;
}
}  // namespace

void CatchStopSignals(const RunStops& stops) {
  answers = stops;
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // an accept, a connect or a write to a full pipe ends at once
  const int signals[] = {SIGHUP, SIGTERM, SIGINT};
  for (int signal : signals) sigaction(signal, &action, nullptr);
}

bool StopSignalWaiting() { return waitingSignal != 0 && !stopping; }

int StopSignalDescriptor() { return stopping || AnyFileOpenForWriting() ? -1 : wakePipe[0]; }

bool WaitForDescriptor(int fd, short events) {
  for (;;) {
    if (StopSignalWaiting() && StopSignalDescriptor() >= 0) return false;
    pollfd waits[2] = {{fd, events, 0}, {StopSignalDescriptor(), POLLIN, 0}};
    int ready = poll(waits, 2, stopping ? StoppingWaitMilliseconds : -1);
    if (ready > 0 && waits[0].revents) return true;
    if (ready == 0) return false;
  }
}

bool RunStopping() { return stopping; }

void StopForFailedOutput(DosResult result) {
  if (!Failed(failedOutput)) failedOutput = result;
}

void StopForFailedKeyboard(DosResult result) { failedKeyboard = result; }

void ActOnStopSignal() {
  // Asked at every platform call: what is cheap to ask comes first.
  bool pending = waitingSignal || Failed(failedOutput) || Failed(failedKeyboard);
  if (stopping || !pending || AnyFileOpenForWriting()) return;
  // The exit steps call the platform too: the run stops once.
  stopping = true;
  if (waitingSignal && answers.signal) answers.signal(waitingSignal);
  if (Failed(failedOutput) && answers.failedOutput) answers.failedOutput(failedOutput);
  DosResult keyboard = failedKeyboard;
  failedKeyboard = DosResult::Success;
  if (Failed(keyboard) && answers.failedKeyboard) answers.failedKeyboard(keyboard);
  stopping = false;
}

}  // namespace hosted
