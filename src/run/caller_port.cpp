// Opening the caller's port with the door's settings, or giving up the run.
#include "run/caller_port.h"

#include "host/door_info.h"
#include "host/switches.h"
#include "serial/port_open.h"
#include "support/exit_chain.h"
#include "support/format.h"
#include "support/local_output.h"

namespace {

constexpr uint16_t CallerRingSize = 4096;

PortSettings CallerPortSettings() {
  PortSettings settings;
  settings.rxSize = CallerRingSize;
  settings.txSize = CallerRingSize;
  settings.xonXoffOut = true;
  settings.xonXoffIn = true;
  settings.keepXonXoff = false;
  // With the modem's speed locked the line runs at the DTE rate and the
  // modem paces itself; otherwise the hardware lines pace the caller too.
  if (!DoorInfo.DteLock) {
    settings.ctsOut = true;
    settings.dtrIn = true;
    settings.rtsIn = true;
  }
  return settings;
}

}  // namespace

void OpenCallerPort(CommPort port, uint32_t speed, uint8_t dataBits, uint8_t stopBits, char parity) {
  if (port == 0) {
    if (SwitchPresent("/DEBUG")) WriteLocalLine("Port not opened - a local connection is made");
    return;
  }
  int32_t wideSpeed = speed > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(speed);
  PortOpenResult opened = ComOpen(port, wideSpeed, dataBits, stopBits, parity, CallerPortSettings());
  if (opened == PortOpenResult::Opened) return;
  WriteLocalLine("Port failed the open - 001");
  WriteLocalLine(Text("Port open error: ") + IntToDecimal(static_cast<uint8_t>(opened)));
  WriteLocalLine(Text("Portnumber is ") + IntToDecimal(port));
  WriteLocalLine("Aborting program...");
  EndProgram(0);
}
