// The modem hang-up: the escape to command mode, ATH, then the port closed
// with the line dropped. None of it is shown locally.
#include "terminal/hang_up.h"

#include "platform/timing.h"
#include "serial/port_open.h"
#include "support/exit_chain.h"
#include "terminal/caller_line.h"
#include "terminal/ending_output.h"

void HangUp(CommPort port) {
  if (port == 0) EndProgram(0);
  WaitMilliseconds(3000);
  WriteRemoteEnding(port, "\x01\x01\x01");
  WaitMilliseconds(1500);
  FlushInput(port);
  WriteRemoteEnding(port, "ATH\r");
  WaitMilliseconds(1500);
  ComClose(port);
  EndProgram(0);
}
