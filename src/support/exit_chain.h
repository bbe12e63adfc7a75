// The chain of exit steps. Each subsystem with something to undo at the end
// chains one step in front of those already installed; every end of the
// program, normal or not, runs them most recently chained first and then
// ends the process with the exit code.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"

struct ExitStep {
  void (*run)();
  ExitStep* next;  // the step installed before this one
};

// Installs `step` in front of the steps already chained. A step is chained
// at most once per run.
void ChainExitStep(ExitStep& step, void (*run)());

// Forgets every chained step; the start of a run begins with an empty chain.
void ClearExitChain();

// Runs the exit steps, most recently chained first, then ends the process.
[[noreturn]] void EndProgram(uint8_t exitCode);

// A file operation failed that no caller handles: the program ends at once
// with the result's code as its exit code, after the exit steps.
[[noreturn]] void FatalIoError(DosResult result);
// FatalIoError when `result` failed.
void EndIfIoFailed(DosResult result);
