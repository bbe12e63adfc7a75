#include "support/exit_chain.h"

#include "platform/process.h"

namespace {
ExitStep* chainHead = nullptr;
void (*fatalIoReport)(DosResult, const FileOperation&) = nullptr;
// The fatal end under way: its result (Success before one) and what failed,
// kept here because the stack that held them is given up.
DosResult endingFor = DosResult::Success;
const char* failedOperation = "";
Text failedFile;

[[noreturn]] void FinishFatalEnd() {
  if (fatalIoReport) fatalIoReport(endingFor, FileOperation{failedOperation, failedFile});
  EndProgram(static_cast<uint8_t>(CodeOf(endingFor)));
}
}  // namespace

void ChainExitStep(ExitStep& step, void (*run)()) {
  step.run = run;
  step.next = chainHead;
  chainHead = &step;
}

void ClearExitChain() { chainHead = nullptr; }

void EndProgram(uint8_t exitCode) {
  // Each step is unlinked before it runs, so a step that itself ends the
  // program does not run twice.
  while (chainHead) {
    ExitStep* step = chainHead;
    chainHead = step->next;
    step->run();
  }
  ProcessEnd(exitCode);
}

void SetFatalIoReport(void (*report)(DosResult result, const FileOperation& failed)) {
  fatalIoReport = report;
  endingFor = DosResult::Success;
}

void FatalIoError(DosResult result, const char* operation, const Text& file) {
  if (Failed(endingFor)) EndProgram(static_cast<uint8_t>(CodeOf(endingFor)));
  endingFor = result;
  failedOperation = operation;
  failedFile = file;
  // However deep the failure came, the report and the exit steps have the
  // whole stack: the report may write a log's entry.
  EndOnEmptyStack(FinishFatalEnd);
}

void EndIfIoFailed(DosResult result, const char* operation, const Text& file) {
  if (Failed(result)) FatalIoError(result, operation, file);
}
