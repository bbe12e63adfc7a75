// The CGA's retrace wait. A CGA shows snow when its memory is touched during
// display, so each cell access waits for a fresh horizontal retrace, or goes
// at once in a vertical one. Built on the interrupt and port services alone,
// it is the same on every target, for the program's direct screen writes
// and for the screen kit's saves and restores alike.
#pragma once
#include <stdint.h>

#include "platform/interrupts.h"

// Returns with interrupts disabled, at a moment the cell may be touched;
// the caller enables them once it has.
inline void DisableInterruptsInRetrace() {
  constexpr uint16_t CgaStatusPort = 0x3DA;
  constexpr uint8_t DisplayInactive = 0x01;
  constexpr uint8_t VerticalRetrace = 0x08;
  DisableInterrupts();
  uint8_t status = PortIn(CgaStatusPort);
  while (!(status & VerticalRetrace) && (status & DisplayInactive)) status = PortIn(CgaStatusPort);
  if (!(status & VerticalRetrace))
    while (!(PortIn(CgaStatusPort) & DisplayInactive)) {
    }
}
