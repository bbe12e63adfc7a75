#include "support/exit_chain.h"

#include "platform/process.h"

namespace {
ExitStep* chainHead = nullptr;
}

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

void FatalIoError(DosResult result) { EndProgram(static_cast<uint8_t>(CodeOf(result))); }

void EndIfIoFailed(DosResult result) {
  if (Failed(result)) FatalIoError(result);
}
