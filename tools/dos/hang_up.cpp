// HANGUP.EXE: ends the call on COM1 as a host does once a door has handed
// the caller back: it lets the UART and the modem send what they still
// hold, then drops DTR, on which the modem hangs up.
#include "platform/interrupts.h"
#include "platform/process.h"
#include "platform/timing.h"
#include "run/program_main.h"

namespace {
constexpr uint16_t ModemControl = 0x3FC, LineStatus = 0x3FD;
constexpr uint8_t TransmitterEmpty = 0x40;
constexpr uint16_t ModemSendTime = 500;  // the modem's own buffer, in ms
}  // namespace

void ProgramMain() {
  const uint32_t start = MillisecondClock();
  while (!(PortIn(LineStatus) & TransmitterEmpty) && MillisecondClock() - start < 2000) {
  }
  WaitMilliseconds(ModemSendTime);
  PortOut(ModemControl, 0x00);
  WaitMilliseconds(100);
  ProcessEnd(0);
}
