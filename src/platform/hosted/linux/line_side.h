// The outside end of a virtual serial port: what is connected to the UART's
// pins (a serial device, a pty, a socket, standard input and output).
#pragma once
#include <poll.h>
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "platform/uart_registers.h"

namespace hosted {

// Modem status lines in the positions the UART shows them.
constexpr uint8_t LineCts = uart::Cts;
constexpr uint8_t LineDsr = uart::Dsr;
constexpr uint8_t LineRing = uart::Ring;
constexpr uint8_t LineDcd = uart::Dcd;
constexpr uint8_t LinesUp = LineCts | LineDsr | LineDcd;

// Modem control outputs in the positions of the modem control register.
constexpr uint8_t LineDtr = uart::ModemDtr;
constexpr uint8_t LineRts = uart::ModemRts;

class LineSide {
 public:
  virtual ~LineSide() = default;
  // One byte the far end sent, if one has arrived; never waits.
  virtual bool Receive(uint8_t& byte) = 0;
  // Takes one byte for the far end; false while the line cannot take more
  // (the UART's transmitter then stays busy).
  virtual bool Send(uint8_t byte) = 0;
  // CTS, DSR, RI and DCD as they are now.
  virtual uint8_t ModemLines() = 0;
  // DTR and RTS as the modem control register drives them; the first call
  // comes with the program's first write of the register.
  virtual void SetControl(uint8_t dtrAndRts) = 0;
  // The speed (bit/s, 0 for a zero divisor) and the line control byte.
  virtual void Configure(uint32_t speed, uint8_t lineControl) = 0;
  // Hands buffered output to the host: at every platform call when it is
  // due, at once before the program waits, and at the end of the process
  // waiting (briefly) until everything has gone.
  enum class FlushMode { WhenDue, Now, Finish };
  virtual void Flush(FlushMode mode) = 0;
  // More than half of the output the line holds is still waiting for the
  // far end to take it. A layer that answers the far end's input stops
  // reading it when an answer finds the line backlogged, until the backlog
  // clears, so a caller who never reads cannot grow the answers without end.
  virtual bool Backlogged() const = 0;
  // What wakes an idle wait that watches for `events` on this line (POLLIN
  // the far end's input, POLLOUT room for output): its host descriptor and
  // the events, fd -1 when nothing can come.
  virtual pollfd WakeEvent(short events) const = 0;
};

// The line a setting names ("tty:PATH", "tcp:HOST:PORT", "listen:[HOST:]PORT",
// "fd:N", "stdio", "none", any of the first five with ",telnet"), connected;
// nullptr when nothing answers there. Problems are told on standard error.
std::unique_ptr<LineSide> OpenLine(const std::string& setting);

// Speaks telnet over `raw`: IAC doubling, the far end's options answered,
// binary, echo and suppress-go-ahead offered.
std::unique_ptr<LineSide> TelnetOver(std::unique_ptr<LineSide> raw);

// The setting of port `number` (1 to 4): KVSCAN_COMn, else tty:/dev/ttyS<n-1>.
std::string LineSetting(int number);

}  // namespace hosted
