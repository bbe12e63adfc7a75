// The program's side of an open port: putting and taking characters, the
// flushes and the carrier.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"

// Queues the character; false when the transmit ring is full and it is
// dropped.
[[nodiscard]] bool ComPutChar(CommPort port, char character);
bool ComGetChar(CommPort port, char& character);
uint16_t ComTxCount(CommPort port);
void ComFlushInput(CommPort port);
// Empties the transmit ring: what a caller held back goes unsent, and a
// close that follows finds nothing to wait for.
void ComFlushOutput(CommPort port);
// True while the modem status register shows DCD; the read is made now.
bool ComCarrier(CommPort port);
