/*
 * CarrierCheck returns while the carrier holds and otherwise ends the program; only FlushInput
 * makes an exception for port 0.
 */
#include "terminal/caller_line.h"

#include "serial/port_io.h"
#include "support/exit_chain.h"
#include "support/local_keyboard.h"
#include "support/local_output.h"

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
