#include "support/exit_chain.h"

#include "platform/process.h"

namespace {
ExitStep* chainHead = nullptr;
void (*fatalIoReport)(DosResult, const FileOperation&) = nullptr;
// The result of the fatal end under way, Success before one.
DosResult endingFor = DosResult::Success;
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
  if (fatalIoReport) fatalIoReport(result, FileOperation{operation, file});
  EndProgram(static_cast<uint8_t>(CodeOf(result)));
}

void EndIfIoFailed(DosResult result, const char* operation, const Text& file) {
  if (Failed(result)) FatalIoError(result, operation, file);
}
