// The chain of exit steps. Each subsystem with something to undo at the end
// chains one step in front of those already installed; every end of the
// program, normal or not, runs them most recently chained first and then
// ends the process with the exit code.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"
#include "support/counted_string.h"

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

// What a failed file operation was doing: the operation ("read", "write",
// "open", "close", "seek in") and the file as DOS names it.
struct FileOperation {
  const char* operation;
  const Text& file;
};

// A file operation failed that no caller handles: the program says what
// failed (the report installed by SetFatalIoReport) and ends at once with
// the result's code as its exit code, after the exit steps. The report and
// the steps run on an empty stack (EndOnEmptyStack), so `operation` must be
// a text that lives for the whole run.
[[noreturn]] void FatalIoError(DosResult result, const char* operation, const Text& file);
// FatalIoError when `result` failed.
void EndIfIoFailed(DosResult result, const char* operation, const Text& file);

// Installs the report of a fatal I/O end. A fatal I/O end met while the
// report is being made ends the run with the first end's code.
void SetFatalIoReport(void (*report)(DosResult result, const FileOperation& failed));
