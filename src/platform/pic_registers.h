// The PC's 8259 interrupt controller: its two I/O ports and the commands
// written to them, shared by the serial driver, the DOS clock and the
// hosted model of the controller.
#pragma once
#include <stdint.h>

namespace pic {

constexpr uint16_t CommandPort = 0x20;  // commands; reads the register chosen last
constexpr uint16_t MaskPort = 0x21;     // the interrupt mask: a set bit masks its line

// Commands at the command port.
constexpr uint8_t EndOfInterrupt = 0x20;          // ends the highest line in service
constexpr uint8_t SpecificEndOfInterrupt = 0x60;  // OR the line: ends that line
constexpr uint8_t ReadRequests = 0x0A;            // the command port then reads the request register
constexpr uint8_t ReadInService = 0x0B;           // ... the in-service register

constexpr uint8_t LineCount = 8;
constexpr uint8_t VectorBase = 0x08;  // line 0's interrupt vector on the PC

}  // namespace pic
