// What the one opening a port chooses besides the line's speed, data bits,
// stop bits and parity: the flow control, the ring sizes and storage of its
// own for the rings. The defaults are the driver's.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"

struct PortSettings {
  bool xonXoffOut = false;  // obey XOFF and XON from the remote
  bool ctsOut = false;      // hold the transmitter while CTS is low
  bool dsrOut = false;      // ... while DSR is low
  bool dcdOut = false;      // ... while DCD is low
  bool xonXoffIn = false;   // throttle the remote with XOFF and XON
  bool rtsIn = true;        // ... by lowering RTS
  bool dtrIn = false;       // ... by lowering DTR
  bool keepXonXoff = true;  // XON and XOFF received are stored as data too
  uint16_t rxSize = 2048;   // the rings' sizes, 2 to 32767 bytes
  uint16_t txSize = 2048;
  // Rings of the opener's own, which it keeps; the driver takes rings from
  // the program's heap for those left null and gives them back at the close.
  FarPointer rxStorage = NullFarPointer();
  FarPointer txStorage = NullFarPointer();
};
