// The program: the start-up steps in their order, then the scan run.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"

[[noreturn]] void ProgramMain();

// Ends the run when the machine asks: as a lost carrier ends it, or with
// `exitCode` after the exit steps.
[[noreturn]] void StopProgramAsHungUp();
[[noreturn]] void StopProgram(uint8_t exitCode);
// Ends the run when the local screen can take no more output: the fatal
// I/O end of `result`, told in the alert log.
[[noreturn]] void StopProgramForFailedScreen(DosResult result);
// The local keyboard can give no more keys (it failed with `result`): a
// local run, which has no other keys, ends as for the screen; a remote run
// goes on with its caller.
void LocalKeyboardFailed(DosResult result);
