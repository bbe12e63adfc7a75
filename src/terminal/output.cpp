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
#include "terminal/key_input.h"
#include "terminal/send_wait.h"

namespace {

constexpr uint8_t DataCarrierDetect = 0x80;
ExitStep terminalExitStep;

void CloseTerminal() { ConsoleClose(); }

// Each character waits with `Wait`, is shown on the local console when
// `shown`, and goes to the port.
template <void (*Wait)(CommPort)>
void Send(CommPort port, const Text& text, bool shown) {
  for (uint8_t i = 0; i < text.Length(); ++i) {
    if (port != 0) Wait(port);
    if (shown) ConsoleWrite(text[i]);
    if (port != 0) ComPutChar(port, text[i]);
  }
}

}  // namespace

void CarrierCheck(CommPort port) {
  if (PortIn(static_cast<uint16_t>(Ports[port].BaseAddress + UartModemStatus)) & DataCarrierDetect) return;
  WriteLocalLine("");
  EndProgram(0);
}

void WriteBoth(CommPort port, const Text& text) { Send<WaitUntilSent>(port, text, true); }

// A local run shows the text on the local console.
void WriteRemote(CommPort port, const Text& text) { Send<WaitUntilSent>(port, text, port == 0); }

void WriteBothEnding(CommPort port, const Text& text) { Send<WaitUntilSentEnding>(port, text, true); }

void WriteRemoteEnding(CommPort port, const Text& text) { Send<WaitUntilSentEnding>(port, text, port == 0); }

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
