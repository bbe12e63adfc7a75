// ANSWER.EXE [FILE]: answers a call on COM1 as a host would before it
// starts a door: it waits for the modem's RING, sends ATA, waits for CONNECT
// and exits, so the door finds the caller on line. Exit code 0 when
// connected, 1 when no call came within a minute. FILE, when given, is
// created once the modem takes calls (a caller that comes earlier is
// turned away), so that a test knows when to call.
//
// DTR is up while the call comes in (the modem takes no call without it)
// and low from the answer on, until the door's port open raises it. A real
// modem ignores the moment of low DTR at the start of the door's port open
// (shorter than its DTR detect time); an emulated one that hangs up on any
// drop of a connected line does not, and it does not mind DTR low before
// the connection.
#include "command_tail.h"
#include "platform/dos_files.h"
#include "platform/interrupts.h"
#include "platform/process.h"
#include "platform/timing.h"
#include "platform/uart_registers.h"
#include "run/program_main.h"

namespace {

constexpr uint16_t Base = 0x3F8;
constexpr uint16_t Data = Base + uart::Data, DivisorHigh = Base + uart::InterruptEnable,
                   LineControl = Base + uart::LineControl, ModemControl = Base + uart::ModemControl,
                   LineStatus = Base + uart::LineStatus;
constexpr uint8_t EightDataBits = 0x03;
constexpr uint32_t CallTimeout = 60000;

// The last characters the modem sent, newest last.
char heard[16];

void Remember(char c) {
  for (unsigned i = 0; i + 1 < sizeof heard; ++i) heard[i] = heard[i + 1];
  heard[sizeof heard - 1] = c;
}

bool HeardWord(const char* word) {
  unsigned length = 0;
  while (word[length]) ++length;
  const char* tail = heard + sizeof heard - length;
  for (unsigned i = 0; i < length; ++i)
    if (tail[i] != word[i]) return false;
  return true;
}

// Reads the modem until it has sent `word`; false on the time-out.
bool AwaitWord(const char* word, uint32_t start) {
  while (MillisecondClock() - start < CallTimeout) {
    if (PortIn(LineStatus) & uart::DataReady) {
      Remember(static_cast<char>(PortIn(Data)));
      if (HeardWord(word)) return true;
    }
  }
  return false;
}

void Send(const char* command) {
  for (; *command; ++command) {
    while (!(PortIn(LineStatus) & uart::TransmitHoldingEmpty)) {
    }
    PortOut(Data, static_cast<uint8_t>(*command));
  }
}

// Creates the file that the command tail names, if any.
void SignalReady() {
  char buffer[128];
  const char* name = CommandTailText(buffer);
  if (!*name) return;
  DosHandle handle;
  // The file's being there is the signal; its close changes nothing.
  if (!Failed(DosCreateFile(name, handle))) static_cast<void>(DosCloseFile(handle));
}

}  // namespace

void ProgramMain() {
  // 38400 bit/s, 8 data bits, no parity, 1 stop bit.
  PortOut(LineControl, uart::DivisorLatchAccess | EightDataBits);
  PortOut(Data, static_cast<uint8_t>(uart::DivisorClock / 38400));
  PortOut(DivisorHigh, 0);
  PortOut(LineControl, EightDataBits);
  PortOut(ModemControl, uart::ModemDtr | uart::ModemRts);  // the modem takes calls
  SignalReady();
  const uint32_t start = MillisecondClock();
  if (!AwaitWord("RING", start)) ProcessEnd(1);
  PortOut(ModemControl, 0x00);
  Send("ATA\r");
  ProcessEnd(AwaitWord("CONNECT", start) ? 0 : 1);
}
