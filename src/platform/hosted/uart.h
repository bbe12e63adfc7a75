// The 8250-class UART model of the virtual PC: receive and transmit holding
// registers, divisor latch, interrupt enable and identification (no FIFO),
// line control, modem control (with loopback), line status and modem
// status with its delta bits. With no line attached every register reads
// 0xFF, as an empty address does.
#pragma once
#include <stdint.h>

#include <memory>

#include "platform/hosted/io_ports.h"
#include "platform/hosted/line_side.h"
#include "platform/hosted/machine.h"

namespace hosted {

class Uart final : public PortDevice, public Device {
 public:
  Uart(uint16_t base, uint8_t irqLine, int number) : base(base), irqLine(irqLine), number(number) {}

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
  void Advance() override;
  pollfd WakeEvent() const override;

  // Replaces the outside end (nullptr: nothing attached) and puts every
  // register back to its power-on value.
  void Attach(std::unique_ptr<LineSide> newLine);
  LineSide* Line();
  // The receiver saw a line error (overrun 0x02, parity 0x04, framing 0x08,
  // break 0x10) with `character`.
  void SignalLineError(uint8_t errors, uint8_t character);
  void Settle() override;
  void Finish();

 private:
  uint8_t InterruptCause() const;
  uint8_t ReadLineStatus();
  uint8_t ReadModemStatus();
  void WriteModemControl(uint8_t value);
  void WriteLineControl(uint8_t value);
  void Transmit();
  void Receive();
  void SampleModemLines();
  void UpdateInterruptLine();
  void PowerOn();

  uint16_t base;
  uint8_t irqLine;
  int number;
  bool lineChosen = false;
  std::unique_ptr<LineSide> line;

  uint8_t receiveBuffer = 0;
  bool dataReady = false;
  uint8_t transmitHolding = 0;
  bool transmitFull = false;
  bool transmitEmptyPending = false;
  uint8_t interruptEnable = 0;
  uint8_t lineControl = 0;
  uint8_t modemControl = 0;
  bool controlWritten = false;
  uint8_t lineErrors = 0;
  uint8_t modemLines = 0;
  uint8_t modemDeltas = 0;
  uint8_t divisorLow = 0;
  uint8_t divisorHigh = 0;
  uint8_t scratch = 0;
};

// Serial port `number` (1 to 4) of the virtual PC.
Uart& SerialPort(int number);
void InstallSerialPorts();

}  // namespace hosted
