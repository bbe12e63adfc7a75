// The 16550A UART model of the virtual PC: receive and transmit holding
// registers with their 16-byte FIFOs, FIFO control, divisor latch,
// interrupt enable and identification, line control, modem control (with
// loopback), line status, modem status with its delta bits and the scratch
// register. At power-on the FIFOs are off and it behaves as an 8250: one
// character each way, the top bits of the identification clear. With no
// line attached every register reads 0xFF, as an empty address does.
#pragma once
#include <stdint.h>

#include <deque>
#include <memory>

#include "platform/hosted/linux/line_side.h"
#include "platform/hosted/pc/io_ports.h"
#include "platform/hosted/pc/machine.h"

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
  uint8_t ReceivedDataCause() const;
  uint8_t ReadReceiveBuffer();
  uint8_t ReadLineStatus();
  uint8_t ReadModemStatus();
  void WriteTransmitHolding(uint8_t value);
  void WriteFifoControl(uint8_t value);
  void WriteModemControl(uint8_t value);
  void WriteLineControl(uint8_t value);
  void StoreReceived(uint8_t character);
  size_t FifoRoom() const;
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

  // Without FIFOs each queue holds one character: the holding register.
  std::deque<uint8_t> received;
  uint8_t receiveBuffer = 0;  // the last character read, read again when empty
  bool receiverQuiet = false;  // no character came in since the last look
  std::deque<uint8_t> transmitting;
  bool transmitEmptyPending = false;
  bool fifos = false;
  uint8_t receiveTrigger = 1;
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
