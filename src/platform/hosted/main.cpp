// The Linux entry: answers "--help" and "--version", otherwise takes the
// process's arguments and environment and runs the program, which ends
// through the exit chain.
#include "platform/hosted/information.h"
#include "platform/hosted/process_state.h"
#include "scan/program_main.h"

int main(int argc, char** argv, char** envp) {
  hosted::AnswerInformationRequest(argc, argv);
  hosted::StartProcess(argc, argv, envp);
  ProgramMain();
}
