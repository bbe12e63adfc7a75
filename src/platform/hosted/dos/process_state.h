// What the hosted process was started with, and how it ends.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace hosted {

struct ProcessState {
  std::vector<std::string> environment;  // "name=value", in the order received
  std::string commandTail;               // " arg1 arg2", at most 127 characters
  std::vector<void (*)()> endSteps;      // platform steps run at the end, last added first
  bool ending = false;                   // the end steps run: the run can stop no more
};

ProcessState& Process();

// Takes the arguments and environment of main().
void StartProcess(int argc, char** argv, char** envp);

// Replaces the process end: a test's handler may throw instead of exiting.
// The handler must not return.
void SetEndHandler(void (*handler)(uint8_t exitCode));

// A platform step to run when the process ends (after the program's exit
// chain), for example to put the terminal back.
void AddEndStep(void (*step)());

}  // namespace hosted
