// The two writers to the caller. Every character of a remote caller waits
// until the transmit ring is empty, testing the carrier all the while, and
// is shown on the local console too.
#include "terminal/output.h"

#include "platform/console.h"
#include "support/exit_chain.h"
#include "terminal/send_wait.h"
#include "terminal/status_texts.h"
#include "terminal/text_sending.h"

namespace {

ExitStep terminalExitStep;

void CloseTerminal() { ConsoleClose(); }

}  // namespace

void WriteBoth(CommPort port, const Text& text) { SendEach<WaitUntilSent>(port, text, true); }

// A local run shows the text on the local console.
void WriteRemote(CommPort port, const Text& text) { SendEach<WaitUntilSent>(port, text, port == 0); }

void StartTerminal() {
  ClearStatusTexts();
  ConsoleOpen();
  ChainExitStep(terminalExitStep, CloseTerminal);
}
