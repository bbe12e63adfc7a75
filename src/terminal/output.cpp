// The two writers to the caller and the input flush. Every character of a
// remote caller waits until the transmit ring is empty, testing the carrier
// all the while, and is shown on the local console too.
#include "terminal/output.h"

#include "platform/console.h"
#include "platform/interrupts.h"
#include "serial/port_records.h"
#include "serial/service.h"
#include "support/exit_chain.h"
#include "support/local_keyboard.h"
#include "terminal/status_texts.h"

namespace {

constexpr uint8_t DataCarrierDetect = 0x80;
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
  if (PortIn(static_cast<uint16_t>(Ports[port].BaseAddress + UartModemStatus)) & DataCarrierDetect) return;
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
  ClearStatusTexts();
  ConsoleOpen();
  ChainExitStep(terminalExitStep, CloseTerminal);
}
