// The virtual PC's I/O port bus and its interrupt controller. Devices claim
// the port addresses they answer; a port that nobody claims reads 0xFF, as
// an empty address does on the bus.
#pragma once
#include <stdint.h>

namespace hosted {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t In(uint16_t port) = 0;
  virtual void Out(uint16_t port, uint8_t value) = 0;
};

// `device` answers ports first to first + count - 1 from now on.
void ClaimPorts(uint16_t first, uint16_t count, PortDevice& device);

// The level that device `source` (0 to 7) drives on interrupt request line
// `line` (0 to 7) at the 8259; devices sharing a line are wired together,
// so the line is raised while any of them raises it.
void SetInterruptLine(uint8_t line, bool raised, uint8_t source = 0);

// The CPU's interrupt flag.
bool InterruptFlag();

// Puts the interrupt controller, the vector table and the interrupt flag
// back to their state at power-on (every device line masked but the timer
// and the keyboard).
void ResetInterrupts();

// For the interrupt controller: the vector table back to its power-on
// contents with interrupts enabled, and the CPU's response to an interrupt
// on `vector` (false when the vector does not lead into the program).
void ResetInterruptVectors();
bool RunInterruptHandler(uint8_t vector);

// The devices every virtual PC has (the interrupt controller and the four
// serial ports); installed once, on the first port access.
void InstallStandardDevices();
void InstallInterruptController();

}  // namespace hosted
