// The writers to the caller and the ends they can meet. Each character of a
// remote caller waits until the transmit ring is empty, testing the carrier
// all the while. A character that waits more than a quarter of a second was
// held back by the caller, not paced by the line: it meets the call's time
// limit, and the held waits since the caller's last key, added up, meet
// the inactivity limit. The caller's port is closed by the same rules, so
// no close waits on a held line longer than the writers would.
#include "terminal/writer.h"

#include "platform/console.h"
#include "platform/timing.h"
#include "serial/port_io.h"
#include "serial/port_open.h"
#include "support/exit_chain.h"
#include "support/local_keyboard.h"
#include "support/local_output.h"
#include "terminal/keys/time_limits.h"
#include "terminal/status/status_lines.h"
#include "terminal/status/status_texts.h"

namespace {

ExitStep terminalExitStep;

void CloseTerminal() { ConsoleClose(); }

// A character that waits longer than this was held back by the caller
// (XOFF, a flow-control line kept low, a far end that takes nothing), not
// paced by the line: the slowest line, 110 bit/s, takes one in a tenth of
// a second. All of a held character's wait counts as held.
constexpr uint32_t HeldAfterMilliseconds = 250;
// The longest doze between two looks at a held line.
constexpr uint16_t HeldPollMilliseconds = 50;
// Held waits adding up to the inactivity limit since the caller's last key
// log the caller off, as a key wait does; XON and XOFF are not keys.
constexpr uint32_t HoldLimitMilliseconds = InactivityLimitSeconds * 1000u;

// The waits of held characters since the caller's last key, added up.
uint32_t heldMilliseconds;

// After a doze, one more look at a line whose ring had not emptied: the
// carrier, then the characters still in the ring.
uint16_t StillQueued(CommPort port) {
  DozeMilliseconds(HeldPollMilliseconds);
  CarrierCheck(port);
  return ComTxCount(port);
}

// A character held `waited` milliseconds so far: the call's time limit,
// then the inactivity limit over the held waits since the caller's key.
void MeetLimitsWhileHeld(CommPort port, uint32_t waited) {
  EndCallIfOutOfTime(port);
  if (heldMilliseconds + waited >= HoldLimitMilliseconds) LogOffInactiveCaller(port);
}

// The wait for the transmit ring to empty, before each character sent to
// a remote caller and before the port is closed: testing the carrier all
// the while and dozing between looks. Each character's wait counts from
// the one before it leaving; once it is a held one, every look (the last
// too) meets the limits, and all of that wait is added to the held time.
void WaitUntilSent(CommPort port) {
  CarrierCheck(port);
  uint16_t queued = ComTxCount(port);
  while (queued != 0) {
    uint32_t start = MillisecondClock();
    uint16_t left;
    uint32_t waited;
    do {
      left = StillQueued(port);
      waited = MillisecondClock() - start;
      if (waited > HeldAfterMilliseconds) MeetLimitsWhileHeld(port, waited);
    } while (left == queued);
    if (waited > HeldAfterMilliseconds) heldMilliseconds += waited;
    queued = left;
  }
}

// Up to a quarter of a second for one of the `queued` characters to leave;
// the number still queued.
uint16_t LeftAfterPacedWait(CommPort port, uint16_t queued) {
  uint32_t start = MillisecondClock();
  uint16_t left = queued;
  while (left == queued && MillisecondClock() - start < HeldAfterMilliseconds) left = StillQueued(port);
  return left;
}

// A call being ended does not wait for a held line: a character that
// waits as long as a held one is left queued behind the hold, and so is
// the rest. A line that only paces the door takes them one by one.
void WaitUntilSentEnding(CommPort port) {
  CarrierCheck(port);
  uint16_t queued = ComTxCount(port);
  // More than one: the ending call's output already waits behind a hold.
  if (queued == 1) static_cast<void>(LeftAfterPacedWait(port, queued));
}

// Before an ended call's port is closed: what the line takes at its pace
// goes; once a character waits as long as a held one, the rest is dropped
// with the line instead of waited for.
void SendOrDropEnding(CommPort port) {
  CarrierCheck(port);
  uint16_t queued = ComTxCount(port);
  while (queued != 0) {
    uint16_t left = LeftAfterPacedWait(port, queued);
    if (left == queued) {
      ComFlushOutput(port);
      return;
    }
    queued = left;
  }
}

// A character on the local console, which may scroll the status rows away.
void Show(char character) {
  ConsoleWrite(character);
  ForgetStatusRows();
}

// The loop of every writer to the caller: each character waits with `Wait`,
// is shown on the local console when `shown`, and goes to the port.
template <void (*Wait)(CommPort)>
void SendEach(CommPort port, const Text& text, bool shown) {
  for (uint8_t i = 0; i < text.Length(); ++i) {
    if (port != 0) Wait(port);
    if (shown) Show(text[i]);
    // After the ordinary wait the ring is empty and the character fits; an
    // ending writer's character queued behind a hold that has filled the
    // ring goes with the line, as the ending writers promise.
    if (port != 0) static_cast<void>(ComPutChar(port, text[i]));
  }
}

// The two time-outs' way out: the message, then the modem hung up.
[[noreturn]] void EndCall(CommPort port, const Text& message) {
  WriteBothEnding(port, message);
  HangUp(port);
}

}  // namespace

void WriteBoth(CommPort port, const Text& text) { SendEach<WaitUntilSent>(port, text, true); }

// A local run shows the text on the local console.
void WriteRemote(CommPort port, const Text& text) { SendEach<WaitUntilSent>(port, text, port == 0); }

void WriteBothEnding(CommPort port, const Text& text) { SendEach<WaitUntilSentEnding>(port, text, true); }

void WriteRemoteEnding(CommPort port, const Text& text) {
  SendEach<WaitUntilSentEnding>(port, text, port == 0);
}

void StartTerminal() {
  ClearStatusTexts();
  ForgetStatusRows();
  NoteCallersKey();
  ConsoleOpen();
  ChainExitStep(terminalExitStep, CloseTerminal);
}

void NoteCallersKey() { heldMilliseconds = 0; }

void CarrierCheck(CommPort port) {
  if (ComCarrier(port)) return;
  EndForLostCarrier();
}

void EndForLostCarrier() {
  WriteLocalLine("");
  EndProgram(0);
}

void FlushInput(CommPort port) {
  FlushLocalKeyboard();
  if (port != 0) ComFlushInput(port);
}

void EndCallIfOutOfTime(CommPort port) {
  if (MinutesLeft() == 0) EndCall(port, "\r\nYOU HAVE RUN OUT OF LOGON TIME!\r\n");
}

void LogOffInactiveCaller(CommPort port) {
  EndCall(port, "\r\n\r\nYou are being logged off! \r\nYou have not pressed a key for 3 minutes!\r\n\r\n");
}

void HangUp(CommPort port) {
  if (port == 0) EndProgram(0);
  WaitMilliseconds(3000);
  WriteRemoteEnding(port, "\x01\x01\x01");
  WaitMilliseconds(1500);
  FlushInput(port);
  WriteRemoteEnding(port, "ATH\r");
  WaitMilliseconds(1500);
  SendOrDropEnding(port);
  ComClose(port);
  EndProgram(0);
}

void CloseKeepingLine(CommPort port) {
  if (!ComIsOpen(port)) return;
  WaitUntilSent(port);
  ComCloseKeepLine(port);
}
