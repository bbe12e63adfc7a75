// The Linux entry: takes the process's arguments and environment, then runs
// the program, which ends through the exit chain.
#include "platform/hosted/process_state.h"
#include "scan/program_main.h"

int main(int argc, char** argv, char** envp) {
  hosted::StartProcess(argc, argv, envp);
  ProgramMain();
}
