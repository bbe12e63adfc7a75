// The two writers to the caller and the input flush. Every character of a
// remote caller waits until the transmit ring is empty, testing the carrier
// all the while, and is shown on the local console too.
#include "terminal/output.h"

#include "platform/console.h"
#include "serial/port_io.h"
#include "support/exit_chain.h"
#include "support/local_keyboard.h"
#include "terminal/key_input.h"

namespace {

ExitStep terminalExitStep;

void CloseTerminal() { ConsoleClose(); }

// No time-out: the wait ends when the ring empties or the carrier drops.
void WaitUntilSent(CommPort port) {
  do {
    CarrierCheck(port);
  } while (ComTxCount(port) != 0);
}

}  // namespace

void CarrierCheck(CommPort port) {
  if (ComCarrier(port)) return;
  EndForLostCarrier();
}

void EndForLostCarrier() {
  WriteLocalLine("");
  EndProgram(0);
}

void WriteBoth(CommPort port, const Text& text) {
  for (uint8_t i = 0; i < text.Length(); ++i) {
    if (port != 0) WaitUntilSent(port);
    ConsoleWrite(text[i]);
    if (port != 0) ComPutChar(port, text[i]);
  }
}

void WriteRemote(CommPort port, const Text& text) {
  if (port == 0) {
    WriteBoth(port, text);
    return;
  }
  for (uint8_t i = 0; i < text.Length(); ++i) {
    WaitUntilSent(port);
    ComPutChar(port, text[i]);
  }
}

void FlushInput(CommPort port) {
  FlushLocalKeyboard();
  if (port != 0) ComFlushInput(port);
}

void StartTerminal() {
  StatusCallerText = "";
  StatusTitleText = "";
  ConsoleOpen();
  ChainExitStep(terminalExitStep, CloseTerminal);
}
