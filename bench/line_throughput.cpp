// The door's listing path on its own: line after line of a mail list sent
// with WriteBoth to the caller's port (COM1, as KVSCAN_COM1 says), each
// character through the carrier check, the driver, the UART model and the
// line, and shown on the local console. Used by bench/line_bench.py.
#include <stdlib.h>

#include "host/door_info.h"
#include "platform/hosted/dos/process_state.h"
#include "run/caller_port.h"
#include "serial/port_open.h"
#include "support/exit_chain.h"
#include "support/format.h"
#include "terminal/writer.h"

int main(int argc, char** argv, char** envp) {
  hosted::StartProcess(argc, argv, envp);
  long lines = argc > 1 ? atol(argv[1]) : 20000;
  ComInit();
  StartTerminal();
  // A harness, like the tests: it sets the locked line of a door file the
  // program would read itself.
  const_cast<DoorInfoRecord&>(DoorInfo).DteLock = true;
  OpenCallerPort(1, 115200, 8, 1, 'N');
  Text line = "NEW mail in conference: ";
  for (int conference = 1; line.Length() < 72; ++conference) line = line + IntToDecimal(conference) + ", ";
  line = line + "\b\b \r\n";
  for (long i = 0; i < lines; ++i) WriteBoth(1, line);
  ComCloseKeepLine(1);
  EndProgram(0);
}
