// The Linux entry: answers "--help" and "--version", otherwise takes the
// process's arguments and environment and runs the program, which ends
// through the exit chain. A hang-up signal ends the run as a lost carrier
// does; SIGTERM and SIGINT end it with exit status 128 + the signal, as a
// shell reports a process the signal ended. A local screen whose output
// fails ends it as a fatal I/O error, a local keyboard that fails a local
// run too. The memory the platform needs is
// taken before anything else.
#include <signal.h>

#include "platform/hosted/dos/process_state.h"
#include "platform/hosted/linux/information.h"
#include "platform/hosted/linux/start_up_memory.h"
#include "platform/hosted/linux/stop_signals.h"
#include "run/program_main.h"

namespace {
[[noreturn]] void StopRun(int signal) {
  if (signal == SIGHUP) StopProgramAsHungUp();
  StopProgram(static_cast<uint8_t>(128 + signal));
}
}  // namespace

int main(int argc, char** argv, char** envp) {
  // An output whose reader has gone is an error of the write, not the end
  // of the process.
  signal(SIGPIPE, SIG_IGN);
  hosted::AnswerInformationRequest(argc, argv);
  hosted::TakeStartUpMemory();
  hosted::StartProcess(argc, argv, envp);
  hosted::CatchStopSignals({StopRun, StopProgramForFailedScreen, LocalKeyboardFailed});
  ProgramMain();
}
